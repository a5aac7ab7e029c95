/*
 * Turns stored history events into the rows that the views show. The event's type and first value
 * settle the kind, the type then selects the text, and the remaining values fill in outcome,
 * status and location. An event without a kind or without a text gives no row, so callers must
 * expect fewer rows than events.
 */
#include "model/HistoryRows.h"

#include "export/Destinations.h"
#include "foundation/ErrCode.h"
#include "foundation/TableReading.h"
#include "foundation/Texts.h"
#include "platform/HomeFolder.h"

namespace HistoryRows {
namespace {

bool labelingType(const QString& type) {
    return type == u"apply" || type == u"auto" || type == u"labelRename" ||
           type == u"labelRemove" || type == u"labelMerge";
}

// A free-space run that left messages behind: its second count is a whole number, not 0.
bool leftSome(const QString& b) {
    // "3" means messages were left and "0" means none were; a value that does not parse as a
    // number also counts as none left.
    const std::optional<qint64> n = Tables::parseInt(b);
    return n && *n != 0;
}

} // namespace

// For a canceled event the first value names what was canceled, so a canceled scan is listed among
// the scans. A type added here also needs a text in eventText, or rowOf drops its row for having
// none.
std::optional<int> kindOf(const QString& type, const QString& a) {
    if (labelingType(type)) return labeling;
    if (type == u"scan") return scan;
    if (type == u"export" || type == u"exportBad") return exportKind;
    if (type == u"cleanup" || type == u"restore") return freeSpace;
    if (type == u"canceled") {
        if (a == u"scan") return scan;
        if (a == u"apply") return labeling;
        if (a == u"cleanup") return freeSpace;
        return std::nullopt;
    }
    // A warning whose word has no text cannot be told.
    if (type == u"warn" && STR().contains(QStringLiteral("warn.") + a)) return warning;
    return std::nullopt;
}

std::optional<QString> eventText(const HistoryEvent& e) {
    const QString& t = e.type;
    // The values go in as stored, without number formatting.
    if (t == u"apply") return AT(QStringLiteral("ev.apply"), {{"n", e.a}});
    // An automatic run that labeled nothing has its own sentence. The count is compared as text,
    // so only exactly "0" selects it.
    if (t == u"auto")
        return e.a == u"0" ? AT(QStringLiteral("ev.autoNone"))
                           : AT(QStringLiteral("ev.auto"), {{"n", e.a}});
    if (t == u"scan") return AT(QStringLiteral("ev.scan"), {{"n", e.a}});
    if (t == u"export") return AT(QStringLiteral("ev.export"), {{"n", e.a}, {"dest", e.b}});
    if (t == u"exportBad") return AT(QStringLiteral("ev.exportBad"), {{"n", e.a}, {"dest", e.b}});
    if (t == u"cleanup") return AT(QStringLiteral("ev.cleanup"), {{"n", e.a}});
    if (t == u"restore") return AT(QStringLiteral("ev.restore"), {{"n", e.a}});
    if (t == u"labelRename") return AT(QStringLiteral("ev.labelRename"), {{"a", e.a}, {"b", e.b}});
    if (t == u"labelRemove") return AT(QStringLiteral("ev.labelRemove"), {{"l", e.a}, {"n", e.b}});
    if (t == u"labelMerge") return AT(QStringLiteral("ev.labelMerge"), {{"a", e.a}, {"b", e.b}});
    return std::nullopt;
}

QString warnText(const HistoryEvent& e) {
    return ErrCode::withCode(AT(QStringLiteral("warn.") + e.a, {{"x", e.b}}), ErrCode::warn(e.a));
}

// The iCloud root is tested before the home folder: when it lies inside the home folder, the other
// order would show it as a long "~" path instead of by name. With a home of "/Users/ana",
// "/Users/ana/Docs" becomes "~/Docs".
QString prettyPath(const QString& path) {
    // Plain text prefixes, as the user reads them.
    const QString home = platform::realHome();
    const QString iCloud = Destinations::iCloudRoot();
    if (path.startsWith(iCloud)) return QStringLiteral("iCloud Drive") + path.mid(iCloud.size());
    if (!home.isEmpty() && path.startsWith(home)) return u'~' + path.mid(home.size());
    return path;
}

std::optional<HistRow> rowOf(const HistoryEvent& e, const Exists& exists) {
    const std::optional<int> kind = kindOf(e.type, e.a);
    if (!kind) return std::nullopt;
    HistRow row;
    row.ts = e.ts;
    row.kind = *kind;
    row.acc = e.d;
    // Canceled and warning events are worded here because eventText has no text for them. kindOf
    // has already limited a canceled event's first value to "scan", "apply" or "cleanup", so the
    // text key is one of three.
    if (e.type == u"canceled") {
        row.text = AT(QStringLiteral("ev.canceled.") + e.a);
        row.status = canceled;
    } else if (e.type == u"warn") {
        row.text = warnText(e);
    } else {
        row.text = eventText(e).value_or(QString());
        if (*kind == exportKind) {
            row.ok = e.type == u"export";
            // The location falls back to the destination's name when the event stores no path. The
            // reveal path keeps the full stored path, since the shortened one is for reading and
            // cannot be opened.
            row.loc = e.c.isEmpty() ? e.b : prettyPath(e.c);
            if (!e.c.isEmpty() && exists && exists(e.c)) row.revealPath = e.c;
        } else if (*kind == freeSpace) {
            // A cleanup with a second count of "3" gives a row that is not ok and is marked
            // interrupted; with "0" it is ok and finished.
            row.ok = !leftSome(e.b);
            row.status = row.ok ? finished : interrupted;
        } else {
            row.ok = true;
            row.status = finished;
        }
    }
    // A row without words is dropped here, whichever branch above left its text empty.
    if (row.text.isEmpty()) return std::nullopt;
    return row;
}

QList<HistRow> historyRows(const QList<HistoryEvent>& events, const Exists& exists) {
    QList<HistRow> rows;
    for (auto e = events.crbegin(); e != events.crend(); ++e)
        if (std::optional<HistRow> row = rowOf(*e, exists)) rows.append(std::move(*row));
    return rows;
}

} // namespace HistoryRows
