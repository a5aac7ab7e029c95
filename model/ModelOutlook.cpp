#include "model/Model.h"
#include "model/OutlookWait.h"
#include "platform/AppLauncher.h"
#include "platform/OffMain.h"
#include "platform/RunningApps.h"

void Model::ensureOutlook(std::function<void(bool)> then) {
    if (OutlookWait::clientRunning()) {
        then(true);
        return;
    }
    const QString location = platform::runningApps().location(platform::mailClientId);
    if (location.isEmpty()) {
        then(false);
        return;
    }
    // The wait blocks for up to 46 seconds: a thread of its own, never a shared pool.
    auto done = [then = std::move(then)]() mutable {
        platform::offMain(
            nullptr, [] { OutlookWait::wait(OutlookWait::clientRunning); },
            [then = std::move(then)] { then(OutlookWait::clientRunning()); });
    };
    platform::appLauncher().open(location, std::move(done));
}
