/*
 * Asks the user what to do with the orphaned staging copies found by the last scan: delete them,
 * show them in the file manager or leave them for later. Deletion runs in the background, while
 * the list and the attention items are updated at once.
 */
#include "export/ExportAdminFiles.h"
#include "export/Exporter.h"
#include "foundation/ByteCount.h"
#include "foundation/Log.h"
#include "model/FileManager.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/Alerts.h"
#include "platform/OffMain.h"

#include <QPointer>

namespace {

// The values are positions in the alert's button list, so the two must keep the same order. The
// third button, 2, matches neither value and changes nothing.
enum Answer { deleteAll = 0, showThem = 1 };

QStringList pathsOf(const QList<Exporter::Orphan>& orphans) {
    QStringList paths;
    for (const Exporter::Orphan& o : orphans)
        paths.append(o.path);
    return paths;
}

// Removes the copies one after the other, off the main thread, failures ignored. Only copies
// named and placed as the program names its staging copies are touched, links never followed.
void removeCopies(const QStringList& paths) {
    platform::offMain(
        nullptr,
        [paths] {
            // Each path is tested just before its own removal, and one that fails the test is
            // skipped without stopping the rest.
            for (const QString& path : paths)
                if (Exporter::isStagingCopy(path)) ExportAdmin::removeTree(path);
        },
        [] {});
}

} // namespace

void KnownExports::confirmOrphans() {
    // Nothing is asked during an export, which has a staging copy of its own in use.
    if (orphans().isEmpty() || model_.step() == Step::exporting) return;
    qint64 bytes = 0;
    for (const Exporter::Orphan& o : orphans())
        bytes += o.bytes;
    platform::Alert alert;
    alert.title = model_.t(QStringLiteral("orph.title"));
    alert.text = model_.t(QStringLiteral("orph.ask"),
                          {{QStringLiteral("n"), QString::number(orphans().size())},
                           {QStringLiteral("s"), fileSizeText(bytes)}});
    alert.buttons = {model_.t(QStringLiteral("orph.delete")),
                     model_.t(QStringLiteral("orph.finder")),
                     model_.t(QStringLiteral("orph.later"))};
    QPointer<KnownExports> self(this);
    platform::alerts().show(alert, [self](const platform::AlertAnswer& a) {
        if (!self) return;
        const QList<Exporter::Orphan> offered = self->orphans();
        if (a.button == showThem) {
            FileManager::reveal(self->model_, pathsOf(offered));
        } else if (a.button == deleteAll) {
            removeCopies(pathsOf(offered));
            Log::i(QStringLiteral("copii temporare orfane șterse la cererea omului: ") +
                   QString::number(offered.size()));
            // Emptied without waiting for the removal; a copy that could not be removed can turn
            // up again in a later scan.
            self->setOrphans({});
            self->model_.health()->buildAttention();
        }
    });
}
