/*
 * Puts the shared restore run into one of two fixed states without restoring anything: finished
 * after a stop when the environment variable says "result", and midway through importing for any
 * other value or none.
 */
#include "RestoreStage.h"

#include "freespace/RestoreRun.h"

void RestoreStage::enter() const {
    RestoreRun& run = RestoreRun::shared();
    if (qEnvironmentVariable("DOVANE_GALLERY_STAGE") == QLatin1String("result")) {
        run.setResultText(QStringLiteral("120 messages are back in Outlook: 80 imported from "
                                         "your export, 40 moved back from Deleted Items."));
        run.setStopped(true);
        run.setLeftCount(180);
        run.setPhase(RestoreRun::Phase::finished);
        return;
    }
    // The numbers agree with the result state: 80 imported and 40 moved back make 120 done, and
    // 300 less 120 leaves the 180 shown there.
    Cleanup::RestoreProgress progress;
    progress.done = 120;
    progress.total = 300;
    progress.imported = 80;
    progress.movedBack = 40;
    progress.skipped = 5;
    progress.problems = 2;
    progress.phase = Cleanup::RestoreProgress::Phase::importing;
    run.setPhase(RestoreRun::Phase::running);
    run.setProgress(progress);
}
