/*
 * Keeps one mutex-guarded count of running workers, raised before a worker's thread starts and
 * lowered when it ends, so that quitting can wait for it to reach zero.
 */
#include "platform/OffMain.h"

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

struct Workers {
    std::mutex mutex;
    std::condition_variable ended;
    long running = 0;
};

Workers& workers() {
    static Workers* w = new Workers; // never destroyed: workers may outlive static destruction
    return *w;
}

} // namespace

namespace detail {

void workerStarted() {
    Workers& w = workers();
    std::lock_guard lock(w.mutex);
    ++w.running;
}

void workerEnded() {
    Workers& w = workers();
    std::lock_guard lock(w.mutex);
    // Only the step to zero can satisfy the wait, so earlier ends wake nobody.
    if (--w.running == 0) w.ended.notify_all();
}

} // namespace detail

bool waitForWorkers(std::chrono::milliseconds limit) {
    Workers& w = workers();
    std::unique_lock lock(w.mutex);
    return w.ended.wait_for(lock, limit, [&] { return w.running == 0; });
}

} // namespace platform
