#include "engine/EngineOrphan.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "freespace/Leftovers.h"
#include "model/Model.h"
#include "platform/OffMain.h"

void Model::startUp() {
    Paths::ensure();
    // Stopping an engine left by an earlier run asks ps and may wait seconds for its end: off the
    // main thread, so the window shows at once; the rest follows when it is done.
    platform::offMain(
        this,
        [hint = EngineOrphan::defaultHint()] {
            // A stop between the write of a request file for the engine and its rename left
            // the temporary file; only this program writes these.
            for (const QString& request :
                 {Paths::spec(), Paths::yearsSpec(), Paths::simulate(), Paths::removeSpec()})
                Files::removeTemporaries(request);
            Leftovers::sweep(); // what killed free-space runs left
            return EngineOrphan::reap(hint);
        },
        [this](const QString&) { continueStartUp(); });
}

void Model::continueStartUp() {
    cleanup_->recoverCutRun(); // a removal run the last quit cut short gets its history
    health_->refreshStatus();
    exportRun_->recoverPausedExport([this] {
        exports_->scanOrphans();
        health_->refreshHealth();
        exports_->watchVolumes();
        health_->watchDisk();
        // Start-up is over once the status it began with is read.
        health_->whenEventsRead([this] { startedUp_ = true; });
    });
}
