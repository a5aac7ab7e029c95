/*
 * Tests that ExportWatch folds bursts of mount and activation events into one callback after a
 * pause. The doubles raise the events, and a hand-run list replaces the timer, so nothing really
 * waits. The callback's flag is true when a mount change began the burst and false when an
 * activation did.
 */
#include "export/ExportWatch.h"
#include "platform/ActivationDouble.h"
#include "platform/MountWatchDouble.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Delays as a list the test runs by hand.
struct Delays {
    QList<std::pair<int, std::function<void()>>> pending;
    ExportWatch::Later later() {
        return [this](int ms, QObject*, std::function<void()> action) {
            // The context object is ignored; the action stays here until runAll is called.
            pending.append({ms, std::move(action)});
        };
    }
    void runAll() {
        // The list is emptied first, so an action that schedules another delay adds to the next
        // round and does not disturb this loop.
        const auto due = std::exchange(pending, {});
        for (const auto& [ms, action] : due)
            action();
    }
};

TEST(ExportWatch, FirstEventWinsWithinTheCoalescingPause) {
    platform::MountWatchDouble mounts;
    platform::ActivationDouble activation;
    Delays delays;
    QList<bool> calls;
    ExportWatch watch([&](bool volume) { calls.append(volume); }, delays.later());

    mounts.mountChanged();
    activation.activate();
    mounts.mountChanged();
    ASSERT_EQ(delays.pending.size(), 1);
    EXPECT_EQ(delays.pending[0].first, 1500);
    EXPECT_TRUE(calls.isEmpty());
    delays.runAll();
    EXPECT_EQ(calls, QList<bool>({true}));

    // With the pause over, a new burst starts, this time led by the activation.
    activation.activate();
    mounts.mountChanged();
    delays.runAll();
    EXPECT_EQ(calls, QList<bool>({true, false}));
}

TEST(ExportWatch, TwentyMountEventsGiveOneCallAfterThePause) {
    platform::MountWatchDouble mounts;
    platform::ActivationDouble activation;
    Delays delays;
    QList<bool> calls;
    ExportWatch watch([&](bool volume) { calls.append(volume); }, delays.later());

    for (int i = 0; i < 20; ++i)
        mounts.mountChanged();
    ASSERT_EQ(delays.pending.size(), 1);
    EXPECT_EQ(delays.pending[0].first, ExportWatch::coalesceMs);
    EXPECT_TRUE(calls.isEmpty());
    delays.runAll();
    EXPECT_EQ(calls, QList<bool>({true}));
    // Nothing is pending any more, so a second run must not repeat the call.
    delays.runAll();
    EXPECT_EQ(calls.size(), 1);
}

} // namespace
