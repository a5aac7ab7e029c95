#include "freespace/CleanupModel.h"

#include "export/ExportAccounts.h"
#include "foundation/History.h"
#include "freespace/Recovery.h"
#include "freespace/RecoveryNote.h"
#include "freespace/RunRecord.h"
#include "platform/OffMain.h"

#include <QPointer>

#include <mutex>

namespace {

// Whether the history holds a line of a removal run from byte `from` on.
bool historyHolds(qint64 from) {
    bool found = false;
    History::forEach(
        [&](const HistoryEvent& e) {
            found = found || e.type == u"cleanup" || (e.type == u"canceled" && e.a == u"cleanup");
        },
        from);
    return found;
}

} // namespace

std::optional<QString> CleanupModel::settleCutRun(Cleanup::OutlookGateway& gateway, bool finally) {
    // The start and a review may both look: the run's history is written once.
    static std::mutex one;
    const std::lock_guard held(one);
    const std::optional<Cleanup::RunRecord::Left> record =
        Cleanup::RunRecord::left(namedExportRoots());
    if (!record) return std::nullopt;
    RecoveryNote note;
    if (!record->whole) {
        // Out of the next run's way, and kept for a person to look at; the run is recorded now,
        // as far as its record could be read.
        note.addUnreadRecord(Cleanup::RunRecord::setAside().value_or(Cleanup::RunRecord::path()));
        finally = true;
    }
    QList<RootResult> lines;
    for (const Cleanup::RunRecord::Root& root : record->roots) {
        const Cleanup::Recovery settled = Cleanup::settle(root.root, gateway);
        const Cleanup::RunRecord::Counts counts = Cleanup::RunRecord::countsSince(root);
        note.addCut(root.root, settled, counts.deleted + counts.failed);
        if (counts.any())
            lines.append({root.root, counts.deleted, counts.failed,
                          ExportAccounts::fromDisk(root.root).join(", ")});
    }
    // Messages still without their result are asked about again later, before the history says
    // what the run did; a run cut short while its history was written has it already.
    if (record->historyFrom && historyHolds(*record->historyFrom))
        endRecord();
    else if (note.complete() || finally)
        rememberRun(record->roots, lines, record->stopped);
    return note.text();
}

void CleanupModel::recoverCutRun() {
    const QPointer<CleanupModel> self(this);
    platform::offMain(
        this, [gateway = outlookGateway()] { return settleCutRun(*gateway, false); },
        [self](const std::optional<QString>& text) {
            if (self && text) self->setMessage(*text);
        });
}
