/*
 * Keeps restore results as tab-separated lines and turns them into display text. save() appends a
 * line, and latest() scans the whole file and keeps the last line that parses for the export. When
 * there is no such line, or the ledger holds a later row, last() falls back to fromLedger(), which
 * rebuilds a smaller entry from ledger rows. save() and entryFrom() share one field order: time,
 * export key, then six counts. headline() and details() work from an Entry alone, whichever source
 * it came from.
 */
#include "freespace/RestoreReport.h"

#include "base/RegularFile.h"
#include "foundation/ExportLocations.h"
#include "foundation/Files.h"
#include "foundation/NumberText.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "mail/MailIndex.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace RestoreReport {
namespace {

// The file grows by one short line per pass; beyond these it is damage.
constexpr int64_t kMaxFileBytes = 1ll << 30;
constexpr size_t kMaxLineBytes = 64 * 1024;
// Seconds beyond the year 9999 are no time a pass ended.
constexpr qint64 kMaxSeconds = 253402300799;

// The export as every line names it: its canonical form, fit for one field.
QString key(const QString& root) {
    // Both the writer and the reader pass roots through here, so different spellings of one folder
    // compare equal as plain strings.
    return Tables::cleanField(QString::fromStdString(MailIndex::canonicalRoot(root.toStdString())));
}

// Seconds since 1970 with an optional decimal fraction.
std::optional<QDateTime> timeFrom(QStringView text) {
    // Without a dot the index is -1, and left(-1) gives the whole text, so plain whole seconds
    // take the same path.
    const qsizetype dot = text.indexOf(u'.');
    const std::optional<qint64> seconds = Tables::parseInt(text.left(dot));
    if (!seconds || *seconds > kMaxSeconds || *seconds < -kMaxSeconds) return std::nullopt;
    qint64 ms = 0;
    if (dot >= 0) {
        const QStringView fraction = text.mid(dot + 1);
        if (fraction.isEmpty() || !Tables::readDigits(fraction)) return std::nullopt;
        // Padded on the right because these are decimal places: "12.5" gives "500", so 500 ms, and
        // "12.0456" is cut to "045", so 45 ms.
        ms = fraction.left(3).toString().leftJustified(3, u'0').toLongLong();
        // The sign is read from the text, since "-0" parses to 0 and loses it: "-0.25" must give
        // -250 ms, not 250.
        if (text.startsWith(u'-')) ms = -ms;
    }
    return QDateTime::fromMSecsSinceEpoch(*seconds * 1000 + ms);
}

// Needs at least eight fields, which latest() checks before calling. One unreadable number rejects
// the whole line, so no half-filled entry gets out.
std::optional<Entry> entryFrom(const QList<QStringView>& f) {
    Entry e;
    const auto time = timeFrom(f[0]);
    if (!time) return std::nullopt;
    e.time = *time;
    // Same order as the counts in save(); changing one without the other would swap figures in
    // lines already on disk.
    qint64* const numbers[] = {&e.total, &e.restored, &e.skipped, &e.folders, &e.bad, &e.left};
    for (int i = 0; i < 6; ++i) {
        const auto n = Tables::parseInt(f[2 + i]);
        if (!n) return std::nullopt;
        *numbers[i] = *n;
    }
    return e;
}

QString number(qint64 n) {
    return NumberText::local(n);
}

} // namespace

bool save(const QString& root, const Entry& entry) {
    Paths::ensure();
    // The time is stored in whole seconds, so an entry read back can be up to a second earlier
    // than the one saved.
    QStringList fields{QString::number(entry.time.toSecsSinceEpoch()), key(root)};
    for (const qint64 n :
         {entry.total, entry.restored, entry.skipped, entry.folders, entry.bad, entry.left})
        fields.append(QString::number(n));
    return Files::append(Paths::restoreReport(), (fields.join(u'\t') + u'\n').toUtf8());
}

std::optional<Entry> latest(const QString& root) {
    const QString wanted = key(root);
    const ExportLocations::Table places = ExportLocations::load();
    // A line names the folder where the export was then; it may have moved since.
    const auto names = [&](QStringView field) {
        // The direct comparison comes first; the table of moves is consulted only for lines that
        // name another folder.
        return field == wanted ||
               (!places.moves.isEmpty() &&
                key(ExportLocations::current(field.toString(), places)) == wanted);
    };
    std::optional<Entry> last;
    RegularFile::forEachLine(QFile::encodeName(Paths::restoreReport()).toStdString(), kMaxFileBytes,
                             kMaxLineBytes, [&](std::string_view bytes) {
                                 const QByteArrayView line(bytes.data(), qsizetype(bytes.size()));
                                 if (line.isEmpty() || !line.isValidUtf8()) return;
                                 const QString text = QString::fromUtf8(line);
                                 const QList<QStringView> f = QStringView(text).split(u'\t');
                                 // Fields past the eighth are ignored. The export is matched
                                 // before the numbers are parsed, so other exports' lines cost
                                 // little.
                                 if (f.size() < 8 || !names(f[1])) return;
                                 // A damaged line leaves the earlier entry in place instead of
                                 // clearing it.
                                 if (auto entry = entryFrom(f)) last = entry;
                             });
    return last;
}

std::optional<Entry> fromLedger(const QString& root) {
    qint64 restored = 0;
    std::optional<QDateTime> newest;
    for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root)) {
        if (row.status != Cleanup::Status::restored) continue;
        ++restored;
        // A row with an unreadable time still counts as restored but cannot set the date: three
        // restored rows with one bad time give 3 and the newer of the other two times.
        if (const auto time = Cleanup::parseStamp(row.time); time && (!newest || *time > *newest))
            newest = time;
    }
    if (!newest) return std::nullopt;
    Entry e;
    e.time = *newest;
    e.total = e.restored = restored;
    return e;
}

std::optional<Entry> last(const QString& root) {
    const std::optional<Entry> saved = latest(root);
    if (!saved) return fromLedger(root);
    // Rows of any status count here, so a later removal also outdates the saved line. Both sides
    // are cut to whole seconds because the file holds no fraction: a row at 100.9 is not later
    // than a pass saved as 100.
    for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root))
        if (const auto time = Cleanup::parseStamp(row.time);
            time && time->toSecsSinceEpoch() > saved->time.toSecsSinceEpoch())
            return fromLedger(root);
    return saved;
}

QString dateLabel(const QDateTime& time) {
    return QLocale(QLocale::English)
        .toString(time.toLocalTime(), QStringLiteral("d MMM, HH:mm"))
        .toUpper();
}

QString headline(const Entry& entry) {
    // Tested before the single-message case, so one failed message reads as partial. With total
    // 10, restored 6, skipped 1 and left 3, the text gets x = 7 and n = 10.
    if (!entry.complete())
        return AT(QStringLiteral("rr.partial"), {{QStringLiteral("x"), number(entry.inOutlook())},
                                                 {QStringLiteral("n"), number(entry.total)}});
    if (entry.total == 1) return AT(QStringLiteral("rr.one"));
    return AT(QStringLiteral("rr.all"), {{QStringLiteral("n"), number(entry.total)}});
}

QStringList details(const Entry& entry) {
    const auto text = [](const char* key, qint64 n) {
        return AT(QLatin1String(key), {{QStringLiteral("n"), number(n)}});
    };
    // Restored and skipped messages share the first line; folders, left and bad each get their
    // own. A zero count adds nothing, so the list can be empty.
    QStringList lines, first;
    if (entry.restored >= 1) first.append(text("rr.back", entry.restored));
    if (entry.skipped == 1)
        first.append(AT(QStringLiteral("rr.already.one")));
    else if (entry.skipped > 1)
        first.append(text("rr.already", entry.skipped));
    if (!first.isEmpty()) lines.append(first.join(QStringLiteral(" · ")));
    if (entry.folders == 1)
        lines.append(AT(QStringLiteral("rr.folders.one")));
    else if (entry.folders > 1)
        lines.append(text("rr.folders", entry.folders));
    if (entry.left >= 1) lines.append(text("rr.left", entry.left));
    if (entry.bad >= 1) lines.append(text("rr.bad", entry.bad));
    return lines;
}

} // namespace RestoreReport
