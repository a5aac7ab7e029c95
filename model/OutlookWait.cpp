/*
 * Tells whether the mail client runs and, if it is installed but not running, launches it and
 * waits away from the main thread.
 */
#include "model/OutlookWait.h"
#include "platform/AppLauncher.h"
#include "platform/OffMain.h"
#include "platform/RunningApps.h"

#include <chrono>
#include <thread>

namespace OutlookWait {

void ThreadSleeper::sleep(double secs) {
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
}

void wait(const std::function<bool()>& running) {
    // A client found at the third check costs two steps and the settling time, 8 seconds; one
    // never found costs 40 + 6.
    for (int i = 0; i < attempts; ++i) {
        if (running()) break;
        sleeper().sleep(stepSecs);
    }
    sleeper().sleep(settleSecs);
}

bool clientRunning() {
    return !platform::runningApps().running(platform::mailClientId).isEmpty();
}

void ensureRunning(std::function<void(bool)> then) {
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
        // wait ends the same way on success and timeout, so the client is checked once more for
        // the answer.
        platform::offMain(
            nullptr, [] { OutlookWait::wait(OutlookWait::clientRunning); },
            [then = std::move(then)] { then(OutlookWait::clientRunning()); });
    };
    platform::appLauncher().open(location, std::move(done));
}

} // namespace OutlookWait
