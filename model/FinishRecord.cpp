/*
 * Records a finished export in two append-only logs without doubling a line after a restart. The
 * file sizes taken at the beginning mark where this export's own lines can start, and each write
 * first searches from there.
 */
#include "model/FinishRecord.h"

#include "foundation/ExportLocations.h"
#include "foundation/ExportLog.h"
#include "foundation/History.h"
#include "foundation/Paths.h"

#include <QFileInfo>

namespace FinishRecord {
namespace {

qint64 sizeOf(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

} // namespace

FinishState begin(FinishState judged) {
    // Measuring again would hide lines already written: with 500 stored and an 80-byte line added
    // before a stop, a new size of 580 would skip that line and append it twice.
    if (judged.step == FinishState::Step::recording) return judged;
    judged.step = FinishState::Step::recording;
    judged.historyAt = sizeOf(Paths::history());
    judged.exportsAt = sizeOf(Paths::exports());
    return judged;
}

bool history(const FinishState& state, const QString& type, const QString& files,
             const QString& destTitle, const QString& root, const QString& accounts) {
    bool written = false;
    // The line may name the export by the given root or by its current location, so both are
    // compared.
    const QString here = ExportLocations::current(root);
    History::forEach(
        [&](const HistoryEvent& e) {
            written =
                written ||
                ((e.type == QLatin1String("export") || e.type == QLatin1String("exportBad")) &&
                 (e.c == root || e.c == here));
        },
        state.historyAt);
    return written || History::append(type, files, destTitle, root, accounts);
}

bool exports(const FinishState& state, const QStringList& keys, qint64 count) {
    if (ExportLog::holds(keys, count, state.exportsAt)) return true;
    return ExportLog::append(keys, count);
}

} // namespace FinishRecord
