/*
 * Follows blocking engines through system sleep, with doubles for power events, running programs
 * and signals. A test starts an engine on another thread, waits for its pid, calls onSleep and
 * onWake, and then runs the delayed wake action by hand. The signals recorded for the pid show the
 * outcome: a stop at sleep, then a continue if the mail client is running or a kill if it is not.
 * The delay that holds off sleep while engines run is followed too, and the last tests send power
 * events through SleepWatch and the engine's own guard.
 */
#include "engine/Engine.h"
#include "engine/SleepGuard.h"
#include "engine/SleepWatch.h"
#include "foundation/Paths.h"
#include "platform/PowerEventsDouble.h"
#include "platform/RunningAppsDouble.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <memory>

namespace {

using platform::mailClientId;

// The guard's delayed actions, run when the test says the time has come.
struct PendingActions {
    // Entry i of both lists belongs to the same request.
    QList<int> delays;
    QList<std::function<void()>> actions;
    // The returned function keeps a pointer to this object, which must therefore stay in place and
    // outlive the guard that uses it.
    SleepGuard::Later later() {
        return [this](int ms, std::function<void()> action) {
            delays.append(ms);
            actions.append(std::move(action));
        };
    }
    // The action stays in the list, so the indexes do not shift: 1 is the second wake whether or
    // not 0 has run.
    void run(qsizetype i) { actions.at(i)(); }
};

class SleepGuardTest : public HomeTest {
protected:
    void TearDown() override { Engine::haltSync(); }

    // A blocking engine with these faults that runs until it is thawed or killed; its pid is
    // in `pid` once it holds run.lock.
    std::future<QString> startEngine(const QByteArray& faults) {
        // Set before the thread starts and kept in a member, because the engine runs on after this
        // function returns.
        faults_ = std::make_unique<ScopedEnv>("DOVANE_FAULTS", faults);
        // The async policy is needed: a deferred call would not begin until get(), and the wait
        // for the lock below would be in vain.
        auto answer = std::async(std::launch::async,
                                 [] { return Engine::runSync({QStringLiteral("clean-check")}); });
        pid = waitForRunLock();
        return answer;
    }

    QString appLog() const { return QString::fromUtf8(testing_support::readFile(Paths::appLog())); }

    std::unique_ptr<ScopedEnv> faults_;
    qint64 pid = 0;
    RecordingSignals recorder;
    platform::RunningAppsDouble apps;
    platform::PowerEventsDouble power;
    PendingActions pending;
    // Declared last, so the doubles and `pending` exist before the guard and are destroyed after
    // it.
    SleepGuard guard{pending.later()};
};

TEST_F(SleepGuardTest, WakeWithTheClientRunningThawsAfterFiveSeconds) {
    apps.launch(mailClientId);
    auto answer = startEngine("*\tdelay\t1500\n*\tanswer\tOK");
    // 0 is the starting value of `pid` and 1 belongs to init, so neither can be the engine.
    ASSERT_GT(pid, 1);

    guard.onSleep();
    EXPECT_EQ(guard.epoch(), 1);
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGSTOP});
    EXPECT_TRUE(appLog().contains("somn: procesele de fundal (Free up, măsurare) sunt înghețate"));
    guard.onWake();
    ASSERT_EQ(pending.delays, QList<int>{5000});
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGSTOP}); // nothing before the delay ends
    pending.run(0);
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGCONT}));
    EXPECT_EQ(answer.get(), "OK\n");
    EXPECT_TRUE(appLog().contains("trezire: procesele de fundal redate"));
}

TEST_F(SleepGuardTest, WakeWithoutTheClientKillsTheEngines) {
    auto answer = startEngine("*\tdelay\t60000");
    ASSERT_GT(pid, 1);
    guard.onSleep();
    guard.onWake();
    // No client was launched in `apps`, which turns the same wake action into a kill.
    pending.run(0);
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGKILL}));
    EXPECT_FALSE(answer.get().startsWith("OK"));
    EXPECT_TRUE(appLog().contains("trezire: Outlook nu rulează; procesele de fundal oprite"));
}

TEST_F(SleepGuardTest, ASecondSleepVoidsTheFirstWakeDecision) {
    apps.launch(mailClientId);
    auto answer = startEngine("*\tdelay\t1500\n*\tanswer\tOK");
    ASSERT_GT(pid, 1);
    guard.onSleep();
    guard.onWake();
    guard.onSleep(); // within the five seconds
    // Runs the first wake's action late. It belongs to epoch 1 while the guard is at 2, so it must
    // neither continue nor kill the engine that the second sleep has stopped.
    pending.run(0);
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGSTOP}));
    guard.onWake();
    ASSERT_EQ(pending.delays, (QList<int>{5000, 5000}));
    pending.run(1);
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGSTOP, SIGCONT}));
    EXPECT_EQ(answer.get(), "OK\n");
    EXPECT_EQ(guard.epoch(), 2);
}

TEST_F(SleepGuardTest, SleepIsDelayedWhileEnginesRunUntilTheyAreFrozen) {
    apps.launch(mailClientId);
    EXPECT_EQ(power.delaysHeld(), 0);
    auto answer = startEngine("*\tdelay\t1500\n*\tanswer\tOK");
    ASSERT_GT(pid, 1);
    // The delay is taken on the engine's side, so it may appear a little after the lock; hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return power.delaysHeld() == 1; }));

    guard.onSleep();
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGSTOP});
    EXPECT_EQ(power.delaysHeld(), 0) << "released once frozen";
    guard.onWake();
    EXPECT_EQ(power.delaysHeld(), 0) << "still frozen until the decision";
    pending.run(0);
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGCONT}));
    EXPECT_EQ(power.delaysHeld(), 1) << "running again";
    EXPECT_EQ(answer.get(), "OK\n");
    EXPECT_TRUE(waitUntil([&] { return power.delaysHeld() == 0; })) << "the last engine ended";
    // One reason for the start and one for the thaw. The list keeps reasons whose delay has been
    // released, since none is held by now.
    EXPECT_EQ(power.delayReasons().size(), 2);
}

TEST_F(SleepGuardTest, KilledEnginesReleaseTheDelay) {
    auto answer = startEngine("*\tdelay\t60000");
    ASSERT_GT(pid, 1);
    ASSERT_TRUE(waitUntil([&] { return power.delaysHeld() == 1; }));
    guard.onSleep();
    guard.onWake();
    pending.run(0);
    EXPECT_FALSE(answer.get().startsWith("OK"));
    EXPECT_TRUE(waitUntil([&] { return power.delaysHeld() == 0; }));
}

TEST(SleepWatch, CallsItsHandlersUntilDestroyed) {
    platform::PowerEventsDouble power;
    int sleeps = 0, wakes = 0;
    {
        SleepWatch watch([&] { ++sleeps; }, [&] { ++wakes; });
        power.sleep();
        power.wake();
        power.wake();
        EXPECT_EQ(sleeps, 1);
        EXPECT_EQ(wakes, 2);
    }
    // The watch is gone, so these events must leave the counts at 1 and 2.
    power.sleep();
    power.wake();
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(wakes, 2);
}

TEST(SleepWatch, TheEngineGuardFreezesBlockingEnginesOnSleep) {
    platform::PowerEventsDouble power;
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tanswer\tOK");
    // Called for its effect, after the power double is in place and before the sleep event that
    // the guard has to receive.
    Engine::sleepGuard();
    power.sleep();
    // Frozen now: an engine started meanwhile begins suspended.
    auto answer = std::async(std::launch::async,
                             [] { return Engine::runSync({QStringLiteral("clean-check")}); });
    ASSERT_TRUE(waitUntil([&] { return !recorder.sent().isEmpty(); }));
    EXPECT_EQ(recorder.sent().front().second, SIGSTOP);
    // Thaws directly, without a wake event, so neither the five seconds nor the mail client play a
    // part. While the engine is suspended, get() below would block.
    Engine::thawSync();
    EXPECT_EQ(answer.get(), "OK\n");
}

} // namespace
