/*
 * Checks what the root window derives from the model: the screen and animation of a step, the
 * window's size, the content's padding, the confirmation and the progress texts. The first three
 * groups pass plain values to static functions of RootState and need no model. The fixture's tests
 * change a real Model and read the result back through a RootState joined to it, so they also show
 * that a later change of the model is followed.
 */
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/root/RootState.h"

#include <gtest/gtest.h>

namespace {

struct ScreenCase {
    Step step;
    bool restoring;
    // Plain Latin-1 text, turned into a QString for the comparison.
    const char* screen;
};

class StepScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(StepScreen, ShowsTheStepsScreen) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(RootState::screenFor(c.step, c.restoring), QString::fromLatin1(c.screen));
}

// Applying, exporting and working share ProgressScreen, so a change to that screen touches all
// three runs.
INSTANTIATE_TEST_SUITE_P(Table, StepScreen,
                         ::testing::Values(ScreenCase{Step::home, false, "HomeView"},
                                           ScreenCase{Step::pickAccounts, false, "AccountPickView"},
                                           ScreenCase{Step::scanning, false, "ScanProgressView"},
                                           ScreenCase{Step::ready, false, "ReadyView"},
                                           ScreenCase{Step::applying, false, "ProgressScreen"},
                                           ScreenCase{Step::done, false, "DoneView"},
                                           ScreenCase{Step::exportPick, false, "ExportView"},
                                           ScreenCase{Step::exportWhere, false, "ExportWhereView"},
                                           ScreenCase{Step::exporting, false, "ProgressScreen"},
                                           ScreenCase{Step::exportDone, false, "ExportDoneView"},
                                           ScreenCase{Step::exportPaused, false,
                                                      "ExportPausedView"},
                                           ScreenCase{Step::working, false, "ProgressScreen"},
                                           // a restore replaces whatever step screen was on show
                                           ScreenCase{Step::home, true, "RestoreScreen"},
                                           ScreenCase{Step::exporting, true, "RestoreScreen"}));

// An export without a destination falls back to "export-custom", while a step without a run gives
// an empty name even when a destination is passed.
TEST(ProgressAnim, FollowsTheRunAndTheDestination) {
    EXPECT_EQ(RootState::animFor(Step::applying, std::nullopt), "stamps");
    EXPECT_EQ(RootState::animFor(Step::working, DestKind::cloud), "envelope");
    EXPECT_EQ(RootState::animFor(Step::exporting, std::nullopt), "export-custom");
    EXPECT_EQ(RootState::animFor(Step::exporting, DestKind::external), "export-external");
    EXPECT_EQ(RootState::animFor(Step::exporting, DestKind::icloud), "export-icloud");
    EXPECT_EQ(RootState::animFor(Step::home, DestKind::icloud), "");
}

TEST(WindowSize, WiderInTheProModeOnly) {
    EXPECT_EQ(RootState::widthFor(AppMode::standard), 900);
    EXPECT_EQ(RootState::widthFor(AppMode::advanced), 900);
    EXPECT_EQ(RootState::widthFor(AppMode::pro), 1180);
}

class RootStateTest : public HomeTest {
protected:
    // Declared before root, so it is destroyed after it: root holds on to this model's address
    // from SetUp.
    Model model;
    RootState root;
    void SetUp() override {
        HomeTest::SetUp();
        root.setModel(&model);
        // The window's height is this value less the title bar inset.
        root.setLayoutHeight(720);
    }
};

TEST_F(RootStateTest, TheModeChangesTheWidthAtOnceAndNeverTheHeight) {
    EXPECT_EQ(root.windowWidth(), 900);
    EXPECT_DOUBLE_EQ(root.windowHeight(), 720 - 32); // until the first measurement
    model.setMode(AppMode::pro);
    EXPECT_EQ(root.windowWidth(), 1180);
    EXPECT_DOUBLE_EQ(root.windowHeight(), 688);
    model.setMode(AppMode::standard);
    EXPECT_EQ(root.windowWidth(), 900);
}

TEST_F(RootStateTest, AnInsetWithinHalfAPointIsIgnored) {
    root.reportInset(31.6);
    EXPECT_DOUBLE_EQ(model.titlebarInset(), 32);
    root.reportInset(31.4);
    EXPECT_DOUBLE_EQ(model.titlebarInset(), 31.4);
    EXPECT_DOUBLE_EQ(root.windowHeight(), 688.6);
    root.reportInset(0);
    EXPECT_DOUBLE_EQ(root.windowHeight(), 720);
}

// Both conditions are needed: the ready step in the starting mode keeps the 40, and so does the
// home step in pro mode.
TEST_F(RootStateTest, TheContentLosesItsTrailingPaddingOnlyOnTheProResult) {
    EXPECT_EQ(root.trailingPadding(), 40);
    model.setStep(Step::ready);
    EXPECT_EQ(root.trailingPadding(), 40);
    model.setMode(AppMode::pro);
    EXPECT_EQ(root.trailingPadding(), 0);
    model.setStep(Step::home);
    EXPECT_EQ(root.trailingPadding(), 40);
}

// The request alone shows nothing; the step is checked as well, each time the value is read.
TEST_F(RootStateTest, TheConfirmationShowsOnlyOnTheReadyStep) {
    model.labeling()->setConfirmingApply(true);
    EXPECT_FALSE(root.confirmation());
    model.setStep(Step::ready);
    EXPECT_TRUE(root.confirmation());
    model.setStep(Step::home); // left set after the step moved away
    EXPECT_FALSE(root.confirmation());
}

TEST_F(RootStateTest, TheExportingTitleFollowsThePhaseText) {
    model.setStep(Step::exporting);
    EXPECT_EQ(root.progressTitle(), "Exporting…");
    EXPECT_EQ(root.progressNote(),
              "Do not close Outlook while this runs. It may take a few minutes.");
    EXPECT_TRUE(root.progressCancelable());
    model.setPhaseText("Checking the copies");
    EXPECT_EQ(root.progressTitle(), "Checking the copies");
    // An empty phase text brings the default title back instead of leaving the title blank.
    model.setPhaseText({});
    EXPECT_EQ(root.progressTitle(), "Exporting…");
    EXPECT_EQ(root.progressAnim(), "export-custom"); // no destination chosen
}

TEST_F(RootStateTest, AWorkingStepIsCancelableOnlyWhileSimulatingOrEstimating) {
    model.setStep(Step::working);
    EXPECT_FALSE(root.progressCancelable());
    // The step stays at working, so the estimate alone makes the run cancelable.
    model.exportRun()->setEstimating(true);
    EXPECT_TRUE(root.progressCancelable());
    model.setStep(Step::applying);
    EXPECT_EQ(root.progressTitle(), "Labeling messages…");
    EXPECT_TRUE(root.progressCancelable());
}

} // namespace
