#include "model/OutlookWait.h"

#include "platform/RunningApps.h"

#include <chrono>
#include <thread>

namespace OutlookWait {

void ThreadSleeper::sleep(double secs) {
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
}

void wait(const std::function<bool()>& running) {
    for (int i = 0; i < attempts; ++i) {
        if (running()) break;
        sleeper().sleep(stepSecs);
    }
    sleeper().sleep(settleSecs);
}

bool clientRunning() {
    return !platform::runningApps().running(platform::mailClientId).isEmpty();
}

} // namespace OutlookWait
