/*
 * Turns the record of an export cut short by a program stop into a paused one that can be resumed,
 * finished or discarded. A record without a phase is already paused and is taken over as it is.
 * Otherwise the staged messages are counted off the main thread, and the record is rewritten,
 * saved and shown before the caller's continuation runs.
 */
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"

void ExportRunFlow::recoverPausedExport(std::function<void()> then) {
    std::optional<PausedExport> record = PausedExport::load();
    if (!record || !record->phase) {
        setPaused(record);
        if (then) then();
        return;
    }
    // The program stopped during this export: it becomes a paused one, once the messages
    // already in its temporary copy are counted off the main thread.
    platform::offMain(
        this, [root = record->stagingRoot] { return Exporter::listEml(root).size(); },
        [this, record = *record, then = std::move(then)](qsizetype files) mutable {
            pausedAtStart(std::move(record), files);
            if (then) then();
        });
}

void ExportRunFlow::pausedAtStart(PausedExport record, qsizetype files) {
    const QString phase = *record.phase;
    // The reason decides how resumeExport continues: "copy" finishes again without the mail
    // client, "interrupted" launches the export anew.
    record.reason = phase == QLatin1String("finalizing") ? QStringLiteral("copy")
                                                         : QStringLiteral("interrupted");
    record.phase.reset();
    // The larger count wins: a record at 120 with 135 files staged becomes 135, with 100 staged it
    // stays 120.
    record.n = std::max<qsizetype>(record.n, files);
    record.save();
    setPaused(record);
    Log::i(QStringLiteral("export: găsit întrerupt la pornire (faza «") + phase +
           QStringLiteral("») · ") + QString::number(record.n) +
           QStringLiteral(" fișiere în copia temporară → pus în pauză"));
    ErrorLog::note(ErrCode::exportInterrupted);

    const auto reconciler = Reconcile::installed();
    if (!reconciler) return;
    platform::offMain(
        this,
        [reconciler, root = record.stagingRoot, byCat = record.byCat] {
            // With true the reconciler only reports, so the staged folder is not repaired at this
            // point.
            return reconciler->run(root, byCat, true).summary();
        },
        [](const QString& summary) {
            Log::i(QStringLiteral("reconciliere (raport la pornire): ") + summary);
        });
}
