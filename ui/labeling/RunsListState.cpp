/*
 * Reads the latest runs from RunLog on demand and keeps their lines in lines_ until the next
 * stateChanged, which the setters emit and follow() ties to the labeling status.
 */
#include "ui/labeling/RunsListState.h"

#include "foundation/RunLog.h"
#include "model/Fmt.h"

#include <algorithm>

RunsListState::RunsListState(QObject* parent) : ModelStateReader(parent) {
    // Connected before any reader, so every change is read afresh.
    connect(this, &ModelStateReader::stateChanged, this, [this] { lines_.reset(); });
}

void RunsListState::setFid(const QString& fid) {
    if (fid == fid_) return;
    fid_ = fid;
    emit stateChanged();
}

void RunsListState::setAcc(const QString& acc) {
    if (acc == acc_) return;
    acc_ = acc;
    emit stateChanged();
}

void RunsListState::setLimit(int limit) {
    // Clamped before the comparison, so -5 while the limit is 0 is no change and emits nothing.
    limit = std::max(limit, 0);
    if (limit == limit_) return;
    limit_ = limit;
    emit stateChanged();
}

QStringList RunsListState::lines() const {
    if (!model() || limit_ == 0) return {};
    // An empty list counts as read too: only an unset lines_ leads to RunLog, so a folder without
    // runs is not looked up at each call.
    if (lines_) return *lines_;
    QList<RunEntry> runs = RunLog::recent(fid_, acc_, limit_);
    // recent() keeps the file's order; the list shows the newest first.
    std::reverse(runs.begin(), runs.end());
    QStringList out;
    for (const RunEntry& run : runs)
        out << model()->t(QStringLiteral("adv.run.line"),
                          {{QStringLiteral("d"), Fmt::when(run.ts)},
                           {QStringLiteral("n"), model()->num(run.added)},
                           {QStringLiteral("s"), QString::number(run.secs)}});
    lines_ = out;
    return out;
}

QList<QMetaObject::Connection> RunsListState::follow(Model& m) {
    return on(m.health(), &HealthFlow::statusChanged);
}
