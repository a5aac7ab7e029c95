/*
 * Checks the wait that brings up the mail client and the update offer held by the model's health
 * part. OutlookWait::ensureRunning answers through a callback, at once or after launching the
 * client and sleeping, and doubles stand in for the running apps and the launcher. FakeSleeper
 * moves a fake clock forward, so long waits cost no real time and the slept total shows how long
 * the code waited.
 */
#include "foundation/State.h"
#include "model/Model.h"
#include "model/OutlookWait.h"
#include "platform/AppLauncherDouble.h"
#include "platform/RunningAppsDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>

#include <functional>
#include <mutex>

namespace {

using platform::mailClientId;

// Sleeps that move the fake clock instead of waiting; `at` runs once the slept total reaches
// its second mark.
class FakeSleeper final : public OutlookWait::Sleeper {
public:
    FakeSleeper() { OutlookWait::SleeperSeam::set(this); }
    ~FakeSleeper() override { OutlookWait::SleeperSeam::set(nullptr); }
    void sleep(double secs) override {
        // The action is moved out under the lock and run after its release, so it may call total()
        // or change the apps without locking mutex_ a second time. atSecs and at are written by
        // the tests without the lock, so they must be set before ensure() starts the wait.
        std::function<void()> due;
        {
            std::lock_guard lock(mutex_);
            total_ += secs;
            clock.advanceMSecs(qint64(secs * 1000));
            if (at && total_ >= atSecs) due = std::exchange(at, {});
        }
        if (due) due();
    }
    double total() {
        std::lock_guard lock(mutex_);
        return total_;
    }

    FakeClock clock;
    double atSecs = 0;
    std::function<void()> at;

private:
    std::mutex mutex_;
    double total_ = 0;
};

// The client starts out installed but not running. model_ is declared last, so the doubles and the
// sleeper exist before it is built and are destroyed after it.
class EnsureOutlookTest : public HomeTest {
protected:
    EnsureOutlookTest() { apps_.setLocation(mailClientId, "/opt/mail-client"); }

    // Calls OutlookWait::ensureRunning and runs the event loop until its callback came.
    std::optional<bool> ensure(bool* synchronous = nullptr) {
        std::optional<bool> answer;
        int calls = 0;
        OutlookWait::ensureRunning([&](bool ok) {
            answer = ok;
            ++calls;
        });
        // Read before the event loop gets to run, so an answer found here was given inside the
        // call to ensureRunning.
        if (synchronous) *synchronous = answer.has_value();
        testing_support::waitUntil([&] { return answer.has_value(); }, 20000);
        // Another round of events gives a repeated callback the chance to arrive and be counted.
        // When no answer came within the 20000 ms, the count must be 0.
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, answer ? 1 : 0);
        return answer;
    }

    platform::RunningAppsDouble apps_;
    platform::AppLauncherDouble launcher_;
    FakeSleeper sleeper_;
    Model model_;
};

TEST_F(EnsureOutlookTest, AlreadyRunningAnswersAtOnceWithoutALaunch) {
    apps_.launch(mailClientId);
    bool synchronous = false;
    EXPECT_EQ(ensure(&synchronous), true);
    EXPECT_TRUE(synchronous);
    EXPECT_TRUE(launcher_.opened().isEmpty());
    EXPECT_EQ(sleeper_.total(), 0);
}

TEST_F(EnsureOutlookTest, NotInstalledAnswersFalseAtOnce) {
    // An empty location is how a client that is not installed looks to the code under test.
    apps_.setLocation(mailClientId, "");
    bool synchronous = false;
    EXPECT_EQ(ensure(&synchronous), false);
    EXPECT_TRUE(synchronous);
    EXPECT_TRUE(launcher_.opened().isEmpty());
}

TEST_F(EnsureOutlookTest, StartsAfterThreeSeconds) {
    sleeper_.atSecs = 3;
    // Runs inside the sleep that brings the total to 3, so the check after it is the first to find
    // the client.
    sleeper_.at = [&] { apps_.launch(mailClientId); };
    EXPECT_EQ(ensure(), true);
    EXPECT_EQ(launcher_.opened(), QStringList({"/opt/mail-client"}));
    EXPECT_EQ(sleeper_.total(), 9); // three one-second checks, then six seconds
}

TEST_F(EnsureOutlookTest, NeverStarts) {
    EXPECT_EQ(ensure(), false);
    // No action is set, so the client never appears and the total is the full wait before giving
    // up.
    EXPECT_EQ(sleeper_.total(), 46);
}

TEST_F(EnsureOutlookTest, QuitsDuringTheLastSixSeconds) {
    apps_.launch(mailClientId); // gone before the call, back at once after the launch
    apps_.quit(mailClientId);
    // The client runs as soon as it is opened, so no one-second check is slept through and the
    // total of 6 is the closing wait alone. Quitting at that mark must still turn the answer to
    // false.
    launcher_.onOpen = [&](const QString&) { apps_.launch(mailClientId); };
    sleeper_.atSecs = 6;
    sleeper_.at = [&] { apps_.quit(mailClientId); };
    EXPECT_EQ(ensure(), false);
    EXPECT_EQ(sleeper_.total(), 6);
}

class UpdateInfoTest : public HomeTest {};

TEST_F(UpdateInfoTest, OnlyANewerLocalVersionIsOffered) {
    Model model;
    model.health()->refreshUpdateInfo();
    EXPECT_FALSE(model.health()->update().has_value()) << "no source: nothing";

    State::set("updateLatest", "3.4.1");
    model.health()->refreshUpdateInfo();
    EXPECT_FALSE(model.health()->update().has_value()) << "the running version";

    // 3.5 counts as newer than 3.4.1 although it has fewer parts, since 5 is above 4 in the second
    // one.
    State::set("updateLatest", "3.5");
    State::set("updateDownloadURL", "http://example.invalid/get");
    model.health()->refreshUpdateInfo();
    // Stops the test here when there is no offer, because the lines below dereference it.
    ASSERT_TRUE(model.health()->update().has_value());
    EXPECT_EQ(model.health()->update()->latest, "3.5");
    EXPECT_EQ(model.health()->update()->downloadURL, "") << "an untrusted address is dropped";
    // The refresh also leaves a mark under a key that holds the offered version.
    EXPECT_EQ(State::get("notified.update.3.5"), "1");
}

} // namespace
