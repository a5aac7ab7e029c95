#pragma once
#include "platform/Injectable.h"

#include <functional>

// The wait for the mail client after asking the system to launch it: up to 40 checks a second
// apart, then 6 seconds more, also when it was found at once. Blocking; on a thread of its own.
namespace OutlookWait {

inline constexpr int attempts = 40;
inline constexpr double stepSecs = 1.0;
inline constexpr double settleSecs = 6.0;

// Plain sleeps of the waiting thread; tests replace them so nothing waits for real.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(double secs) = 0;
};

class ThreadSleeper final : public Sleeper {
public:
    void sleep(double secs) override;
};

using SleeperSeam = platform::Injectable<Sleeper, ThreadSleeper>;
inline Sleeper& sleeper() {
    return SleeperSeam::get();
}

// Runs the checks and sleeps; `running` tells whether the client runs now.
void wait(const std::function<bool()>& running);

// Whether the mail client runs now.
bool clientRunning();

// Calls `then` once, on the main thread: true when the mail client runs, false when it is not
// installed or did not start in time (it is started when it is installed and not running).
void ensureRunning(std::function<void(bool)> then);

} // namespace OutlookWait
