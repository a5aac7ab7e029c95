/*
 * Closes a main window whose guard asks first while work is under way, and checks the windows, the
 * question and the quit callback. A refused close() returns false and leaves a question pending,
 * which the test then answers by button index: 0 stays, 1 quits. When the model changes under an
 * open question, posted events are delivered before the wording is read.
 */
#include "freespace/RestoreActivity.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "tests/support/TestHome.h"
#include "ui/root/QuitGuard.h"

#include <QCoreApplication>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The guard works on main and model, so it is declared after them and destroyed before them. The
// alerts double is built ahead of all of these.
class QuitGuardTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        main.show();
        other.show();
    }
    void TearDown() override {
        main.destroy();
        other.destroy();
    }

    platform::AlertsDouble alerts;
    Model model;
    QWindow main;
    QWindow other; // the archive or review window
    // Counts calls of the quit callback. Nothing really exits, so a test can go on and close main
    // again after the quit.
    int quits = 0;
    QuitGuard guard{main, model, [this] { ++quits; }};
};

TEST_F(QuitGuardTest, IdleClosesAtOnceWithTheOtherWindows) {
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(main.isVisible());
    // Only main was told to close; the guard takes the other window along.
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(QuitGuardTest, ARunningExportAsksAndStayKeepsEverythingOpen) {
    model.setStep(Step::exporting);
    EXPECT_FALSE(main.close());
    ASSERT_EQ(alerts.shown.size(), 1);
    const platform::Alert& alert = alerts.shown.first();
    EXPECT_EQ(alert.style, platform::Alert::Style::warning);
    EXPECT_EQ(alert.title, "Operation in progress");
    EXPECT_EQ(alert.text, "If you quit now, the running operation stops. You can continue later.");
    EXPECT_EQ(alert.buttons, (QStringList{"Stay", "Quit anyway"}));
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(other.isVisible()) << "nothing closes before the answer";
    ASSERT_TRUE(alerts.answer({0, {}}));
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(model.step(), Step::exporting);
}

TEST_F(QuitGuardTest, DismissingTheQuestionIsStaying) {
    model.setStep(Step::scanning);
    EXPECT_FALSE(main.close());
    // -1 is no index in the button list: the question went away without a button, and that must
    // count as Stay.
    ASSERT_TRUE(alerts.answer({-1, {}}));
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(quits, 0);
}

TEST_F(QuitGuardTest, QuitAnywayClosesTheOtherWindowsThenQuits) {
    model.setStep(Step::working);
    EXPECT_FALSE(main.close());
    EXPECT_FALSE(main.close()) << "a second close while asking asks no second time";
    EXPECT_EQ(alerts.shown.size(), 1);
    ASSERT_TRUE(alerts.answer({1, {}}));
    // The other window closes on the answer, not on either of the two refused closes before it.
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(main.close()) << "the quit is not asked again";
}

TEST_F(QuitGuardTest, EveryBusyStateAsks) {
    for (Step step : {Step::scanning, Step::applying, Step::exporting, Step::working}) {
        model.setStep(step);
        EXPECT_TRUE(QuitGuard::mustAsk(model));
    }
    model.setStep(Step::home);
    EXPECT_FALSE(QuitGuard::mustAsk(model));
    // Free space work is not a step: at Step::home the busy flag alone is enough to ask.
    model.cleanup()->setBusy(true);
    EXPECT_TRUE(QuitGuard::mustAsk(model));
    for (Step step : {Step::ready, Step::done, Step::exportWhere, Step::exportDone}) {
        // Cleared first, since the flag left set above would make every one of these idle steps
        // ask.
        model.cleanup()->setBusy(false);
        model.setStep(step);
        EXPECT_FALSE(QuitGuard::mustAsk(model));
    }
}

// The restore screen stays on its outcome until Done; with no pass under way nothing is asked.
TEST_F(QuitGuardTest, TheFinishedRestoreScreenClosesWithoutAsking) {
    model.setRestoring(true);
    EXPECT_FALSE(QuitGuard::mustAsk(model));
    EXPECT_TRUE(main.close());
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(other.isVisible());
}

TEST_F(QuitGuardTest, ARestoreUnderWayAsksAndQuitAnywayStopsIt) {
    // The flag is shared: the test keeps its own handle and sees through it that the answer asks
    // the restore to stop.
    const auto restore = std::make_shared<RestoreActivity::StopFlag>();
    RestoreActivity::begin(restore);
    EXPECT_TRUE(QuitGuard::mustAsk(model));
    EXPECT_FALSE(main.close());
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_FALSE(restore->isSet()) << "asking stops nothing";
    ASSERT_TRUE(alerts.answer({1, {}}));
    EXPECT_TRUE(restore->isSet());
    EXPECT_EQ(quits, 1);
    // Quitting only sets the flag. The restore counts as under way until it is ended, here by
    // hand, and one left registered could make later tests ask.
    RestoreActivity::end(restore);
    EXPECT_FALSE(QuitGuard::mustAsk(model));
}

// A question whose work ended while it was open stays open, so a click aimed at it never lands on
// the screen behind; its words then say what quitting does now, and its answer still holds.
TEST_F(QuitGuardTest, TheQuestionStaysOnceTheWorkEndedAndItsAnswerHolds) {
    // The step each run ends on while the question is open.
    const std::pair<Step, Step> runs[] = {{Step::exporting, Step::exportDone},
                                          {Step::exporting, Step::exportPaused},
                                          {Step::applying, Step::done},
                                          {Step::scanning, Step::ready}};
    // Staying leaves the guard ready to ask again, so each run opens a question of its own:
    // pending is 1 in each round and quits is still 0 after the fourth.
    for (const auto& [running, ended] : runs) {
        SCOPED_TRACE(int(running));
        model.setStep(running);
        EXPECT_FALSE(main.close());
        ASSERT_EQ(alerts.pending.size(), 1u);
        model.setStep(ended);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(alerts.pending.size(), 1u);
        const platform::Alert& now = alerts.shown.last();
        EXPECT_EQ(now.title, "The operation has ended");
        EXPECT_EQ(now.text, "Nothing is running now, so quitting stops nothing.");
        EXPECT_EQ(now.buttons, (QStringList{"Stay", "Quit"}));
        ASSERT_TRUE(alerts.answer({0, {}})); // Stay
        EXPECT_TRUE(main.isVisible()) << "the window stays on how the run ended";
        EXPECT_TRUE(other.isVisible());
        EXPECT_EQ(quits, 0);
    }
    // Closed again with nothing under way, it closes without asking.
    const qsizetype asked = alerts.shown.size();
    // The last run ended on Step::ready, which is not busy, so the count of alerts stays as it
    // was.
    EXPECT_TRUE(main.close());
    EXPECT_EQ(alerts.shown.size(), asked);

    // "Quit anyway" quits even though the export it was about ended meanwhile.
    main.show();
    // The unasked close above hid both windows; without showing them again the check that quitting
    // closes the other one would prove nothing.
    other.show();
    model.setStep(Step::exporting);
    EXPECT_FALSE(main.close());
    model.setStep(Step::exportDone);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(alerts.answer({1, {}}));
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(quits, 1);
}

TEST_F(QuitGuardTest, AQuestionWhoseWorkGoesOnStaysAsItWas) {
    model.setStep(Step::exporting);
    EXPECT_FALSE(main.close());
    model.setStep(Step::working); // the export finishes: checks and copying
    // Set before the step goes to home, so no moment lies between the two in which nothing is
    // running and the question would be reworded.
    model.cleanup()->setBusy(true);
    model.setStep(Step::home); // free space still works
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(alerts.pending.size(), 1u);
    EXPECT_EQ(alerts.reworded, 0);
    EXPECT_EQ(alerts.shown.last().title, "Operation in progress");

    // Work that starts again while the question is open brings back its words.
    model.cleanup()->setBusy(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(alerts.shown.last().title, "The operation has ended");
    model.setStep(Step::scanning);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(alerts.shown.last().title, "Operation in progress");
    EXPECT_EQ(alerts.shown.last().buttons, (QStringList{"Stay", "Quit anyway"}));
    // One rewording when the work ended and one when the scan began; the earlier changes from one
    // kind of work to another added none.
    EXPECT_EQ(alerts.reworded, 2);
}

} // namespace
