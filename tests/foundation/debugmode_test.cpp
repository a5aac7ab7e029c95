/*
 * Follows debug mode through what decides it: the DOVANE_DEBUG variable, the saved keys debug and
 * debugUntil, and an answer cached for two seconds. Time comes from FakeClock, so the tests step
 * past the cache and the 24-hour end without waiting. The cache and the variable outlive a single
 * test, so the fixture resets both.
 */
#include "foundation/DebugMode.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <thread>
#include <vector>

using testing_support::readFile;

namespace {

constexpr const char* kExpiryLine = "mod depanare oprit automat (au trecut 24 de ore)";

int logCount(const QByteArray& text) {
    return readFile(Paths::appLog()).count(text);
}

class DebugModeTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        DebugMode::set(false); // forget an answer cached by an earlier test
        // Must follow set(false), which writes to the saved state; whatever it leaves would
        // otherwise mix with the keys and log counts under test.
        testing_support::clearBase();
    }
    void TearDown() override { qunsetenv("DOVANE_DEBUG"); }
    FakeClock clock;
};

TEST_F(DebugModeTest, EnvironmentForcesOnlyWithExactlyOne) {
    State::set("debug", "0");
    qputenv("DOVANE_DEBUG", "1");
    EXPECT_TRUE(DebugMode::on());
    // Any value other than "1" forces nothing, so the saved "0" decides.
    qputenv("DOVANE_DEBUG", "true");
    EXPECT_FALSE(DebugMode::on());
    State::set("debug", "1");
    // State::set goes around DebugMode and leaves its cached answer in place, so the clock has to
    // pass the two seconds first.
    clock.advanceSecs(3);
    EXPECT_TRUE(DebugMode::on());
}

TEST_F(DebugModeTest, SwitchingWritesKeysAndLines) {
    const qint64 t = clock.secsSinceEpoch();
    DebugMode::set(true);
    EXPECT_TRUE(DebugMode::on());
    EXPECT_EQ(State::get("debug"), "1");
    EXPECT_DOUBLE_EQ(State::get("debugUntil").toDouble(), double(t + 86'400));
    DebugMode::set(false);
    EXPECT_FALSE(DebugMode::on());
    EXPECT_EQ(State::get("debug"), "0");
    EXPECT_EQ(State::get("debugUntil"), "");
    EXPECT_EQ(logCount("  app  I  mod depanare PORNIT (24 de ore)\n"), 1);
    EXPECT_EQ(logCount("  app  I  mod depanare OPRIT\n"), 1);
}

TEST_F(DebugModeTest, ExpiresAfterTwentyFourHoursWithOneLine) {
    DebugMode::set(true);
    clock.advanceSecs(86'399);
    EXPECT_TRUE(DebugMode::on());
    clock.advanceSecs(2); // past the end, and past the cached answer
    EXPECT_FALSE(DebugMode::on());
    EXPECT_EQ(State::get("debug"), "0");
    EXPECT_EQ(State::get("debugUntil"), "");
    // Asking again after the end must find the saved "0" and add no second line.
    clock.advanceSecs(5);
    EXPECT_FALSE(DebugMode::on());
    EXPECT_EQ(logCount(kExpiryLine), 1);
}

TEST_F(DebugModeTest, AnswerIsCachedForTwoSecondsUnlessSwitched) {
    DebugMode::set(true);
    EXPECT_TRUE(DebugMode::on());
    State::set("debug", "0"); // another writer
    // The cache lasts exactly 2000 ms: at 1999 the old answer still stands, and one more
    // millisecond brings in the saved "0".
    clock.advanceMSecs(1999);
    EXPECT_TRUE(DebugMode::on());
    clock.advanceMSecs(1);
    EXPECT_FALSE(DebugMode::on());

    // A switch through set counts at once, with no movement of the clock.
    DebugMode::set(true);
    EXPECT_TRUE(DebugMode::on());
    DebugMode::set(false);
    EXPECT_FALSE(DebugMode::on());
}

TEST_F(DebugModeTest, WithoutAnEndItStaysOn) {
    // An end that is empty or not a number means no end, so even ten days later the mode is on.
    for (const char* until : {"", "soon"}) {
        SCOPED_TRACE(until);
        State::set("debug", "1");
        State::set("debugUntil", until);
        clock.advanceSecs(10 * 86'400);
        EXPECT_TRUE(DebugMode::on());
    }
    EXPECT_EQ(logCount(kExpiryLine), 0);
}

TEST_F(DebugModeTest, ConcurrentCallersSeeOneExpiry) {
    State::set("debug", "1");
    // The saved end is already past, so the first caller to read the state meets the expiry.
    State::set("debugUntil", QString::number(clock.secsSinceEpoch() - 10));
    clock.advanceSecs(3);
    std::vector<std::thread> callers;
    // Eight threads ask 400 times between them. Noticing the end, switching off and logging must
    // act as one step, or two callers could both log the expiry.
    for (int i = 0; i < 8; ++i)
        callers.emplace_back([] {
            for (int n = 0; n < 50; ++n)
                EXPECT_FALSE(DebugMode::on());
        });
    for (auto& c : callers)
        c.join();
    EXPECT_EQ(logCount(kExpiryLine), 1);
}

} // namespace
