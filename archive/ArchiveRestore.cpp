#include "archive/ArchiveModel.h"

#include "freespace/CleanupFiles.h"
#include "freespace/RestoreRun.h"
#include "platform/OffMain.h"

ArchiveModel::RestoreChoice ArchiveModel::restoreChoice(const QString& root,
                                                        const QStringList& paths) {
    const QHash<QString, Cleanup::Meta> meta = Cleanup::readMeta(root);
    const QHash<QString, Cleanup::LedgerRow> ledger = Cleanup::readLatest(root);
    RestoreChoice choice;
    for (const QString& path : paths) {
        const auto found = meta.constFind(path);
        if (found == meta.constEnd() || found->account.isEmpty()) {
            ++choice.noMeta;
            continue;
        }
        Cleanup::LedgerRow row;
        row.meta = *found;
        // A message the ledger never saw was never taken out of the mail client.
        const auto last = ledger.constFind(found->outlookID);
        row.status = last == ledger.constEnd() ? Cleanup::Status::restored : last->status;
        choice.rows.append(row);
    }
    return choice;
}

void ArchiveModel::restore(const QString& root, const QStringList& paths,
                           std::function<void(Refusal)> refused) {
    if (paths.isEmpty()) return;
    const auto refuse = [refused](Refusal why) {
        if (refused) refused(why);
    };
    // Paths collected on another export than the one shown now name other messages here.
    if (!current() || current()->root != root) {
        refuse(Refusal::otherExport);
        return;
    }
    if (RestoreRun::shared().phase() != RestoreRun::Phase::idle) {
        refuse(Refusal::busy);
        return;
    }
    // The run checks again on arrival: a second request, or a model busy meanwhile, is refused.
    platform::offMain(
        nullptr, [root, paths] { return restoreChoice(root, paths); },
        [root, refuse](const RestoreChoice& choice) {
            if (!RestoreRun::shared().start(root, choice.rows, choice.noMeta))
                refuse(Refusal::busy);
        });
}
