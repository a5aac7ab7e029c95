#pragma once
#include <QtGlobal>

#include <functional>

// What the blocking engines do across a system sleep: frozen when it begins; 5 seconds after the
// wake thawed when the mail client runs, else killed. A new sleep within those 5 seconds voids
// the pending decision; the later wake decides. Main thread only.
class SleepGuard {
public:
    // Runs `action` on the main thread after `ms` milliseconds.
    using Later = std::function<void(int ms, std::function<void()> action)>;
    static constexpr int wakeDelayMs = 5000;

    explicit SleepGuard(Later later = {}); // default: a main-thread timer

    void onSleep();
    void onWake();
    // Incremented at every sleep.
    qint64 epoch() const { return epoch_; }

private:
    void decide(qint64 epoch);

    Later later_;
    qint64 epoch_ = 0;
};
