#pragma once
#include "platform/LogindInhibit.h"

#include <QtGlobal>

#include <functional>
#include <memory>

// What the blocking engines do across a system sleep: frozen when it begins; 5 seconds after the
// wake thawed when the mail client runs, else killed. A new sleep within those 5 seconds voids
// the pending decision; the later wake decides. While blocking engines run unfrozen, the guard
// holds a delay on sleep, released once it has frozen them, so the freeze comes before the
// machine sleeps. Main thread only.
class SleepGuard {
public:
    // Runs `action` on the main thread after `ms` milliseconds.
    using Later = std::function<void(int ms, std::function<void()> action)>;
    static constexpr int wakeDelayMs = 5000;

    explicit SleepGuard(Later later = {}); // default: a main-thread timer
    ~SleepGuard();
    SleepGuard(const SleepGuard&) = delete;
    SleepGuard& operator=(const SleepGuard&) = delete;

    void onSleep();
    void onWake();
    // Incremented at every sleep.
    qint64 epoch() const { return epoch_; }

    // Blocking engines started or ended: every guard takes or releases its delay.
    static void enginesChanged();

private:
    void decide(qint64 epoch);
    void holdDelayWhileNeeded();

    Later later_;
    qint64 epoch_ = 0;
    bool frozen_ = false; // from a sleep to the wake's decision
    std::unique_ptr<platform::Inhibition> delay_;
};
