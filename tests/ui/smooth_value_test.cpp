#include "model/TimersDouble.h"
#include "tests/support/FakeClock.h"
#include "ui/progress/SmoothValue.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

// A value on a clock that stands still and timers that fire only when time is moved.
class SmoothValueTest : public ::testing::Test {
protected:
    FakeClock clock;
    TimersDouble timers;
    SmoothValue value;

    QDateTime at(double seconds) const {
        return start.addMSecs(qint64(std::llround(seconds * 1000)));
    }

    // Lets `seconds` pass in ticks of 0.1 s, clock and timers together.
    void run(double seconds) {
        for (int i = 0; i < std::lround(seconds * 10); ++i) {
            clock.advanceMSecs(100);
            timers.advance(100);
        }
    }
    // Reports `fraction` now.
    void report(std::optional<double> fraction) { value.set(fraction); }

    const QDateTime start = clock.now();
};

TEST_F(SmoothValueTest, FirstTickChasesAtMostAQuarterPerSecond) {
    value.reset();
    report(0.5);
    value.start();
    run(0.1);
    EXPECT_NEAR(value.shown(), 0.025, 1e-9);
    // A single report gives no speed: the value closes in and stops just below it.
    run(20);
    EXPECT_LT(value.shown(), 0.5);
    EXPECT_GT(value.shown(), 0.5 - 0.0005);
    const double held = value.shown();
    run(5);
    EXPECT_EQ(value.shown(), held);
}

TEST_F(SmoothValueTest, CreepsAheadBySeventyPercentOfTheLastStepAndHolds) {
    value.reset();
    value.start();
    report(0.5);
    run(1);
    report(0.6); // one second later: 0.1 per second, last step 0.1
    run(30);
    EXPECT_NEAR(value.shown(), 0.67, 1e-9);
    run(30);
    EXPECT_NEAR(value.shown(), 0.67, 1e-9);
    // Once it caught up with 0.6 it moves at 60 % of the rate: 0.006 a tick.
    SmoothValue v;
    v.reset(at(0));
    v.set(0.5, at(0));
    v.set(0.6, at(1));
    double t = 1;
    for (int i = 0; i < 200 && 0.6 - v.shown() > 0.0005; ++i)
        v.tick(at(t += 0.1));
    const double caught = v.shown();
    ASSERT_LT(caught, 0.67 - 0.006);
    v.tick(at(t += 0.1));
    EXPECT_NEAR(v.shown() - caught, 0.006, 1e-9);
}

TEST_F(SmoothValueTest, IgnoresReportsThatAreNoNewProgress) {
    struct Case {
        const char* what;
        std::optional<double> report;
    };
    const Case cases[] = {
        {"none", std::nullopt},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"minus infinite", -std::numeric_limits<double>::infinity()},
        {"the same", 0.4},
        {"barely more", 0.4 + 0.00005},
        {"less (a new phase from 0)", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmoothValue v;
        v.reset(at(0));
        v.set(0.3, at(0));
        v.set(0.4, at(1)); // 0.1 per second, creeping to 0.47
        v.set(c.report, at(1.5));
        // Chase and creep at 0.1 s steps: a report that counted would move the ceiling.
        double t = 1.5;
        for (int i = 0; i < 400; ++i)
            v.tick(at(t += 0.1));
        EXPECT_NEAR(v.shown(), 0.47, 1e-9);
    }
}

TEST_F(SmoothValueTest, AReportWithinFiftyMillisecondsKeepsTheRate) {
    SmoothValue v;
    v.reset(at(0));
    v.set(0.2, at(0));
    v.set(0.3, at(1));    // 0.1 per second
    v.set(0.5, at(1.05)); // too soon to measure: rate kept, last step 0.2
    double t = 1.05;
    for (int i = 0; i < 600; ++i)
        v.tick(at(t += 0.1));
    // Creeps at 0.06 per second up to 0.5 + 0.7 * 0.2.
    EXPECT_NEAR(v.shown(), 0.64, 1e-9);
}

TEST_F(SmoothValueTest, NeverPassesTheCapAndNeverGoesBack) {
    value.reset();
    value.start();
    report(0.2);
    run(3);
    report(1.0);
    double last = 0;
    for (int i = 0; i < 100; ++i) {
        run(0.1);
        EXPECT_GE(value.shown(), last);
        last = value.shown();
    }
    EXPECT_EQ(value.shown(), 0.995);
    EXPECT_EQ(value.percent(), 99);
    report(7.0);
    run(5);
    EXPECT_EQ(value.shown(), 0.995);
    // A late tick with a long pause may overshoot the target, never the cap.
    SmoothValue late;
    late.reset(at(0));
    late.set(0.9, at(0));
    late.tick(at(100));
    EXPECT_EQ(late.shown(), 0.995);
}

TEST_F(SmoothValueTest, StartingTwiceKeepsOneTickAndStopEndsIt) {
    value.start();
    value.start();
    EXPECT_EQ(timers.running(), 1);
    value.stop();
    EXPECT_EQ(timers.running(), 0);
    value.stop(); // nothing to stop
    EXPECT_FALSE(value.running());
    // Stopped, reports are taken in but nothing moves.
    report(0.5);
    run(2);
    EXPECT_EQ(value.shown(), 0);
}

TEST_F(SmoothValueTest, ResetWhileRunningStartsOverAndKeepsTicking) {
    value.start();
    report(0.5);
    run(3);
    ASSERT_GT(value.shown(), 0.3);
    QSignalSpy shown(&value, &SmoothValue::shownChanged);
    value.reset();
    EXPECT_EQ(value.shown(), 0);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(value.running());
    report(0); // not above the fresh target
    run(2);
    EXPECT_EQ(value.shown(), 0);
    report(0.5);
    run(0.1);
    EXPECT_NEAR(value.shown(), 0.025, 1e-9);
}

TEST_F(SmoothValueTest, EveryTickPublishesOnlyChangesNotify) {
    value.start();
    QSignalSpy every(&value, &SmoothValue::changed);
    QSignalSpy shown(&value, &SmoothValue::shownChanged);
    run(1); // nothing reported: ten unchanged publications
    EXPECT_EQ(every.count(), 10);
    EXPECT_EQ(shown.count(), 0);
    report(0.5);
    run(0.3);
    EXPECT_EQ(every.count(), 13);
    EXPECT_EQ(shown.count(), 3);
}

TEST_F(SmoothValueTest, AValueThatIsGoneIsNeverTickedAgain) {
    auto gone = std::make_unique<SmoothValue>();
    gone->start();
    ASSERT_EQ(timers.running(), 1);
    gone.reset();
    EXPECT_EQ(timers.running(), 0);
    const int fired = timers.fired;
    run(1);
    EXPECT_EQ(timers.fired, fired);
}

} // namespace
