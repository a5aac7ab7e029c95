/*
 * Gives the monitored rows in display order, finds the labels whose folders were reported gone,
 * and applies single edits to the table. Lists are built from the rows and events that health
 * holds, with the sorted result cached. Edits instead read config.tsv again, change that copy,
 * save it and ask health to refresh, so they do not write back an older table.
 */
#include "foundation/Log.h"
#include "foundation/NameOrder.h"
#include "model/AutomationFlow.h"
#include "model/Model.h"

#include <algorithm>
#include <numeric>

namespace {

// The monitored rows and what they were computed from; main thread only.
struct MonitoredCache {
    QList<ConfigRow> configRows;
    QDateTime stamp;
    QList<ConfigRow> rows;
};
std::optional<MonitoredCache> monCache;

} // namespace

QList<ConfigRow> AutomationFlow::monitoredRows() const {
    const QDateTime stamp = ScanFlow::roleStamp();
    // Both inputs are compared, because a change of folder roles can alter the order while the
    // rows stay equal.
    if (monCache && monCache->configRows == model_.health()->configRows() &&
        monCache->stamp == stamp)
        return monCache->rows;
    QList<ConfigRow> rows;
    for (const ConfigRow& row : model_.health()->configRows())
        if (!row.pending) rows.append(row);
    QList<int> ranks;
    for (const ConfigRow& row : rows)
        ranks.append(ScanFlow::roleRank(row));
    // Sorts positions rather than rows, so that `ranks` keeps matching `rows` during the sort.
    // Ranks 2, 0, 2 put row 1 first, then rows 0 and 2 by label; equal labels keep the table's
    // order.
    QList<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (ranks[a] != ranks[b]) return ranks[a] < ranks[b];
        return NameOrder::compare(rows[a].label, rows[b].label) < 0;
    });
    QList<ConfigRow> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.append(rows[i]);
    monCache = MonitoredCache{model_.health()->configRows(), stamp, sorted};
    return sorted;
}

AutomationFlow::TextSet AutomationFlow::goneLabels() const {
    TextSet gone;
    for (const HistoryEvent& e : model_.health()->events()) {
        // A run wipes the warnings before it: gone A, auto, gone B leaves only B.
        if (e.type == QLatin1String("apply") || e.type == QLatin1String("auto"))
            gone.clear();
        else if (e.type == QLatin1String("warn") && e.a == QLatin1String("folder-gone"))
            gone.insert(e.b);
    }
    return gone;
}

bool AutomationFlow::saveConfig(const QList<ConfigRow>& rows) {
    if (Config::write(rows)) return true;
    Log::i(
        QStringLiteral("config.tsv nu a putut fi scris; tabelul de etichete a rămas neschimbat"));
    return false;
}

void AutomationFlow::setMonitored(const ConfigRow& row, bool on) {
    QList<ConfigRow> rows = Config::read();
    // Kind and folder id identify the row; the caller's other fields may be out of date and are
    // not written.
    const auto match = std::find_if(rows.begin(), rows.end(), [&](const ConfigRow& r) {
        return r.kind == row.kind && r.fid == row.fid;
    });
    if (match == rows.end()) return;
    match->enabled = on;
    saveConfig(rows);
    model_.health()->refreshStatus();
}

void AutomationFlow::removeMonitored(const QString& label) {
    QList<ConfigRow> rows = Config::read();
    // A table that could not be read gives no rows: it is never rewritten from nothing.
    if (rows.removeIf([&](const ConfigRow& r) { return r.label == label; }) > 0) saveConfig(rows);
    model_.health()->refreshStatus();
}

void AutomationFlow::toggleAutoNode(const AutoNode& node) {
    if (!node.hasKids) return;
    TextSet open = autoExpanded();
    if (node.open)
        open.remove(node.path);
    else
        open.insert(node.path);
    setAutoExpanded(open);
}
