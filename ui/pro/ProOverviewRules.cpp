/*
 * Computes the overview's figures as plain values and keeps no state between calls. addEvent()
 * builds up the month totals one history event at a time and movedByMonth() reads them back, so
 * both must spell a month key the same way. stageCards() combines the model's flows with the
 * free-space summary, and statusOf() judges a single history row. The current time comes from the
 * caller, which lets one redraw use the same moment throughout.
 */
#include "ui/pro/ProOverviewRules.h"

#include "foundation/NotifyPolicy.h"
#include "freespace/CleanupModel.h"
#include "model/Fmt.h"
#include "model/HistoryRows.h"
#include "model/Model.h"
#include "ui/exports/ExportList.h"

#include <QLocale>

namespace ProOverviewRules {

namespace {
const QString dash = QStringLiteral("\u2014");
}

QString ago(const Model& m, const QString& stamp, const QDateTime& now) {
    const std::optional<qint64> days = NotifyPolicy::daysSince(stamp, now);
    if (!days) return dash;
    if (*days < 1) return m.t(QStringLiteral("pro.ov.today"));
    if (*days == 1) return m.t(QStringLiteral("pro.ov.yesterday"));
    return m.t(QStringLiteral("pro.ov.daysAgo"), {{QStringLiteral("n"), QString::number(*days)}});
}

void addEvent(MonthTotals& totals, const HistoryEvent& e) {
    if (e.type != QLatin1String("cleanup")) return;
    bool ok = false;
    const qint64 count = e.a.toLongLong(&ok);
    // The first seven characters of the stamp are the month key, "2024-03" for 2024-03-15. A count
    // that is no number adds 0 but still creates the month's entry.
    totals[e.ts.left(7)] += ok ? count : 0;
}

QList<Bar> movedByMonth(const MonthTotals& totals, const QDateTime& now) {
    // Month names and digits must not follow the user's language: the label stays English, and a
    // key in other digits would miss its total.
    const QLocale posix = QLocale::c();
    QList<Bar> out;
    // In February 2024 the offsets run from September 2023 to February 2024; addMonths() handles
    // the change of year.
    for (int offset = -5; offset <= 0; ++offset) {
        // addMonths clamps the day to the month's end (31 March less one month is 28 or 29 Feb).
        const QDate day = now.date().addMonths(offset);
        if (!day.isValid()) continue;
        out.append({posix.toString(day, QStringLiteral("MMM")),
                    totals.value(posix.toString(day, QStringLiteral("yyyy-MM")), 0)});
    }
    return out;
}

// The fields are filled by position and are all strings, so a swapped pair would still compile;
// keep to the order in StageCard. Both branches at the end add a cleanup card, which makes four
// cards each time.
QList<StageCard> stageCards(const Model& m, const CleanupModel& c, const Inputs& in) {
    const LabelingStatus& status = m.health()->status();
    const QString mute = QStringLiteral("mute");
    QList<StageCard> cards;

    const bool stale =
        NotifyPolicy::staleDays(status.lastScan, status.firstRun, rawValue(status.sched), in.now)
            .has_value();
    cards.append(
        {m.t(QStringLiteral("tab.scan")), ago(m, status.lastScan, in.now),
         m.t(QStringLiteral("pro.ov.sinceScan")),
         status.lastScan.isEmpty() ? m.t(QStringLiteral("start.never"))
                                   : m.t(QStringLiteral("start.lastScan"),
                                         {{QStringLiteral("d"), Fmt::stamp(status.lastScan)}}),
         mute, stale ? QStringLiteral("warn") : QStringLiteral("ok"), rawValue(NavTab::scan)});

    cards.append(
        {m.t(QStringLiteral("tab.automation")), m.num(m.automation()->monitoredRows().size()),
         m.t(QStringLiteral("pro.ov.watched")),
         m.t(QStringLiteral("pro.ov.auto"), {{QStringLiteral("s"), m.t(key(status.sched))}}), mute,
         status.sched != Sched::off ? QStringLiteral("ok") : QStringLiteral("warn"),
         rawValue(NavTab::automation)});

    // An unreachable folder is worded without its volume's name: looking it up may block.
    const KnownExports& x = *m.exports();
    const ExportLines lines =
        exportLines(m, x.exportState(), x.lastExport(), x.exportCheckedAt(), ExportPlace{});
    const QString exportTone = ExportList::toneName(lines.tone);
    // Decided by the time of the last export and not by its count, so a recorded export with a
    // count of 0 shows that number and no dash.
    const bool exported = !x.lastExport().at.isEmpty();
    cards.append(
        {m.t(QStringLiteral("tab.export")), exported ? m.num(x.lastExport().count) : dash,
         m.t(QStringLiteral("pro.ov.exported")),
         exported ? lines.main : m.t(QStringLiteral("exp.never")), exportTone,
         exported && lines.tone == LineTone::ok ? QStringLiteral("ok") : QStringLiteral("warn"),
         rawValue(NavTab::exportTab)});

    if (c.summary()) {
        qint64 ready = 0;
        for (const CleanupModel::FreeGroup& group : c.summaryGroups())
            ready += group.n();
        cards.append({m.t(QStringLiteral("tab.cleanup")), m.num(ready),
                      m.t(QStringLiteral("pro.ov.ready")),
                      in.latestFreeStamp.isEmpty() ? m.t(QStringLiteral("st.never"))
                                                   : Fmt::when(in.latestFreeStamp),
                      mute, QStringLiteral("ok"), rawValue(NavTab::cleanup)});
    } else {
        cards.append({m.t(QStringLiteral("tab.cleanup")), dash, m.t(QStringLiteral("pro.ov.ready")),
                      m.t(QStringLiteral("pro.ov.openFree")), mute, QStringLiteral("neutral"),
                      rawValue(NavTab::cleanup)});
    }
    return cards;
}

// The row's own status wins over its kind: an export row marked finished reads as finished
// whatever its `ok` says, and `ok` counts only for an export with none of the three statuses.
StatusLook statusOf(const HistRow& row) {
    switch (row.status) {
    case HistoryRows::canceled:
        return {QStringLiteral("hist.s.canceled"), QStringLiteral("err")};
    case HistoryRows::interrupted:
        return {QStringLiteral("hist.s.interrupted"), QStringLiteral("warn")};
    case HistoryRows::finished:
        return {QStringLiteral("hist.s.finished"), QStringLiteral("ok")};
    default:
        break;
    }
    if (row.kind == HistoryRows::exportKind)
        return row.ok ? StatusLook{QStringLiteral("hist.verified"), QStringLiteral("ok")}
                      : StatusLook{QStringLiteral("hist.incomplete"), QStringLiteral("warn")};
    return {{}, QStringLiteral("mute")};
}

} // namespace ProOverviewRules
