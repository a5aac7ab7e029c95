/*
 * Checks the hidden gesture that changes the app's mode by repeated clicks on the version line. A
 * counter gathers clicks into a run, a pause of 700 ms ends the run, and the number of clicks
 * decides which mode, if any, it gives. The tests cover that decision alone, then the counter,
 * then the line in a real window acting on a model. Time moves when a test advances the timers
 * double, so the pauses are exact.
 */
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "tests/support/TestHome.h"
#include "ui/shell/ModeGesture.h"
#include "ui/shell/VersionGesture.h"

#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct RunCase {
    qint64 clicks;
    std::optional<AppMode> mode;
};

class GestureResult : public ::testing::TestWithParam<RunCase> {};

TEST_P(GestureResult, ByClicksOfTheRun) {
    EXPECT_EQ(ModeGesture::result(GetParam().clicks), GetParam().mode);
}

// Two bands give a mode, 4 to 5 and 8 to 10. The counts on both sides of each band are listed, so
// a shifted limit shows up.
INSTANTIATE_TEST_SUITE_P(Table, GestureResult,
                         ::testing::Values(RunCase{-1, std::nullopt}, RunCase{0, std::nullopt},
                                           RunCase{3, std::nullopt}, RunCase{4, AppMode::advanced},
                                           RunCase{5, AppMode::advanced}, RunCase{6, std::nullopt},
                                           RunCase{7, std::nullopt}, RunCase{8, AppMode::pro},
                                           RunCase{9, AppMode::pro}, RunCase{10, AppMode::pro},
                                           RunCase{11, std::nullopt}));

class Counter : public ::testing::Test {
protected:
    // Clicks `n` times, `gapMs` apart.
    void clicks(int n, int gapMs = 100) {
        for (int i = 0; i < n; ++i) {
            // The gap comes before each click but the first, so no time has passed since the last
            // click when this returns.
            if (i > 0) timers.advance(gapMs);
            counter.click([this](std::optional<AppMode> m) { results.append(m); });
        }
    }
    TimersDouble timers;
    ClickCounter counter;
    QList<std::optional<AppMode>> results;
};

TEST_F(Counter, RunEndsAfterThePause) {
    clicks(4);
    timers.advance(699);
    EXPECT_TRUE(results.isEmpty());
    timers.advance(1);
    EXPECT_EQ(results, (QList<std::optional<AppMode>>{AppMode::advanced}));
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(Counter, ClicksLessThanThePauseApartKeepOneRun) {
    // The clicks spread over 8 * 600 = 4800 ms, far more than the pause: each click starts the
    // wait anew.
    clicks(9, 600);
    timers.advance(700);
    EXPECT_EQ(results, (QList<std::optional<AppMode>>{AppMode::pro}));
}

TEST_F(Counter, APauseSplitsRunsJudgedApart) {
    clicks(4);
    timers.advance(700); // ends the first run
    clicks(3);
    timers.advance(700);
    // Counted as one run, 4 + 3 = 7 clicks would give a single empty result.
    EXPECT_EQ(results, (QList<std::optional<AppMode>>{AppMode::advanced, std::nullopt}));
}

TEST_F(Counter, ResetDropsTheRunWithoutResult) {
    clicks(4);
    counter.reset();
    timers.advance(2000);
    EXPECT_TRUE(results.isEmpty());
    clicks(1);
    EXPECT_EQ(counter.count(), 1); // a new run starts at 1
}

TEST_F(Counter, DestroyedCounterDeliversNothing) {
    int heard = 0;
    {
        // The counter goes away with its run still open; four clicks would otherwise report a mode
        // once the pause is over.
        ClickCounter gone;
        for (int i = 0; i < 4; ++i)
            gone.click([&](std::optional<AppMode>) { ++heard; });
    }
    timers.advance(1000);
    EXPECT_EQ(heard, 0);
}

// The version line in a real window, with the real model.
class VersionLine : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<Model>();
        window.resize(300, 200);
        line = new VersionGesture(window.contentItem());
        // The line covers x 20 to 140 and y 20 to 44, so a click at (60, 30) hits it and one at
        // (250, 150) misses it.
        line->setSize({120, 24});
        line->setPosition({20, 20});
        line->setModel(model.get());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void clickLine(int n) {
        for (int i = 0; i < n; ++i) {
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(60, 30));
            timers.advance(200);
        }
    }
    void pressElsewhere() { QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(250, 150)); }

    TimersDouble timers;
    // Declared before `window`, so the model outlives the window and its items, which hold a plain
    // pointer to it.
    std::unique_ptr<Model> model;
    QQuickWindow window;
    VersionGesture* line = nullptr;
};

TEST_F(VersionLine, FourClicksTurnOnAdvancedEightPro) {
    clickLine(4);
    EXPECT_EQ(line->counter().count(), 4);
    timers.advance(700);
    EXPECT_EQ(model->mode(), AppMode::advanced);
    EXPECT_TRUE(model->modeUnlocked());
    clickLine(8);
    timers.advance(700);
    EXPECT_EQ(model->mode(), AppMode::pro);
}

TEST_F(VersionLine, PressElsewhereEndsTheRun) {
    clickLine(4);
    pressElsewhere();
    EXPECT_EQ(line->counter().count(), 0);
    timers.advance(1000);
    EXPECT_EQ(model->mode(), AppMode::standard);
    EXPECT_FALSE(model->modeUnlocked());

    // Joined together, 2 + 4 = 6 clicks would give no mode; getting advanced shows that the count
    // began again.
    clickLine(2);
    pressElsewhere();
    clickLine(4);
    timers.advance(700);
    EXPECT_EQ(model->mode(), AppMode::advanced);
}

TEST_F(VersionLine, LeavingTheWindowDropsTheRun) {
    clickLine(4);
    line->setParentItem(nullptr);
    timers.advance(1000);
    EXPECT_EQ(model->mode(), AppMode::standard);
    // Out of the window's item tree, the line is deleted here by the test itself.
    delete line;
}

} // namespace
