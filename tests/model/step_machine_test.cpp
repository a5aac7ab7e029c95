/*
 * Drives the model through its steps and tabs and checks the side effects: the year count an
 * export choice starts or cancels, notifications for export outcomes, tab resets, the busy state,
 * mode changes and toasts. Timers, notifications, accessibility and the clock are doubles, so a
 * test decides when timers fire and can read back what was posted. The year counts run on workers,
 * so tests that need their answer wait for it and let the event loop deliver it.
 */
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/AccessibilityDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/OffMain.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

namespace {

class StepMachine : public HomeTest {
protected:
    // Environment variables belong to the whole process and can outlive the test that set them, as
    // DOVANE_FAULTS does after the first test here, so each test starts by clearing both.
    void SetUp() override {
        HomeTest::SetUp();
        qunsetenv("DOVANE_NOTIFY_LOG");
        qunsetenv("DOVANE_FAULTS");
    }

    // One account with one folder that has no year counts yet.
    static void offerOneFolder(Model& model) {
        ExportItem item;
        item.id = "XF7";
        item.acc = "Work";
        item.fid = "7";
        item.kind = "recv";
        item.rel = "Work/Inbox";
        model.exportRun()->setExportItems({item});
        model.exportRun()->setActiveExportAcc("Work");
    }

    // Lets the event loop deliver the engine's answer; bounded so a lost answer fails the test.
    static bool waitFor(const std::function<bool()>& done) {
        return testing_support::waitUntil(done);
    }

    // The doubles are members while each test builds its Model as a local, so they are in place
    // before the model and outlive it.
    FakeClock clock;
    TimersDouble timers;
    platform::NotificationsDouble notifications;
    platform::AccessibilityDouble accessibility;
};

} // namespace

TEST_F(StepMachine, EnteringTheExportChoiceTwiceStartsOneCount) {
    qputenv("DOVANE_FAULTS", "years\trefuse\tother");
    Model model;
    offerOneFolder(model);
    QSignalSpy counts(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportPick);
    // Setting the step it is already on is no new entry, so it must not start a second count or
    // poll.
    model.setStep(Step::exportPick);
    EXPECT_EQ(counts.count(), 1); // one count started
    EXPECT_TRUE(model.exportRun()->yearsReading());
    EXPECT_EQ(timers.running(), 1); // its progress poll
    EXPECT_EQ(testing_support::readFile(Paths::yearsSpec()), "7\trecv\tWork/Inbox\n");

    // The engine's refusal ends the count as failed.
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->yearsReading(); }));
    EXPECT_TRUE(model.exportRun()->yearsFailed());
    EXPECT_EQ(timers.running(), 0);
}

TEST_F(StepMachine, LeavingTheExportChoiceCancelsTheCount) {
    Model model;
    offerOneFolder(model);
    QSignalSpy counts(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportPick);
    model.setStep(Step::exportWhere);
    EXPECT_EQ(counts.count(), 2); // started, then stopped
    EXPECT_FALSE(model.exportRun()->yearsReading());
    EXPECT_FALSE(model.exportRun()->yearsFailed());
    EXPECT_EQ(timers.running(), 0);
    // The stopped count's answer, once it comes, is stale and changes nothing.
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    EXPECT_EQ(counts.count(), 2);
    EXPECT_FALSE(model.exportRun()->yearsFailed());
}

TEST_F(StepMachine, StepsAwayFromTheExportChoiceLeaveTheCountsAlone) {
    Model model;
    offerOneFolder(model);
    QSignalSpy counts(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportWhere);
    model.setStep(Step::home);
    EXPECT_EQ(counts.count(), 0);
    EXPECT_FALSE(QFile::exists(Paths::yearsSpec()));
}

TEST_F(StepMachine, ExportOutcomesNotifyOnlyWhenTheProgramIsNotInFront) {
    Model model;
    ExportResult result;
    result.ok = true;
    result.files = 1234;
    model.exportRun()->setExportResult(result);

    notifications.inFront = true;
    model.setStep(Step::exportDone);
    EXPECT_TRUE(notifications.posts.isEmpty());

    // Goes away first, because a post needs a change of step and exportDone is already set.
    model.setStep(Step::home);
    notifications.inFront = false;
    model.setStep(Step::exportDone);
    model.setStep(Step::exportDone); // the same step again posts nothing
    ASSERT_EQ(notifications.posts.size(), 1);
    EXPECT_EQ(notifications.posts[0],
              (QStringList{"export", "Export finished", "1,234 messages saved."}));
}

TEST_F(StepMachine, NotificationTextsFollowTheOutcome) {
    Model model;
    ExportResult failed;
    // An errorKey makes the outcome a failure, with an empty body. The next result sets neither ok
    // nor errorKey and reads as finished with problems.
    failed.errorKey = "exp.err.disk";
    model.exportRun()->setExportResult(failed);
    model.setStep(Step::exportDone);
    ExportResult problems;
    problems.files = 3;
    model.exportRun()->setExportResult(problems);
    // The paused step also separates the two exportDone entries; directly repeated, the second
    // would post nothing.
    model.setStep(Step::exportPaused);
    model.setStep(Step::exportDone);

    ASSERT_EQ(notifications.posts.size(), 3);
    EXPECT_EQ(notifications.posts[0], (QStringList{"export", "Export failed", ""}));
    EXPECT_EQ(notifications.posts[1],
              (QStringList{"exportpaused", "Export paused",
                           "Open Dovane to continue or finish the export."}));
    EXPECT_EQ(notifications.posts[2],
              (QStringList{"export", "Export finished with problems", "3 messages saved."}));
}

TEST_F(StepMachine, ANotificationFileGetsTheOutcomeEvenInFront) {
    const QString log = testing_support::baseDir() + "/notify.log";
    qputenv("DOVANE_NOTIFY_LOG", log.toUtf8());
    notifications.inFront = true;
    Model model;
    model.setStep(Step::exportPaused);
    // The line is written during setStep, so the variable can go before the file is read.
    qunsetenv("DOVANE_NOTIFY_LOG");
    EXPECT_EQ(
        testing_support::readFile(log),
        "notify\texportpaused\tExport paused\tOpen Dovane to continue or finish the export.\n");
}

TEST_F(StepMachine, TabSwitchesAreRefusedDuringFlowsAndWhileFreeSpaceWorks) {
    // A new model for each step, so a refused switch is seen from the same start, the scan tab.
    for (Step step : {Step::scanning, Step::exportWhere, Step::working, Step::applying}) {
        Model model;
        model.setStep(step);
        model.goTab(NavTab::history);
        EXPECT_EQ(model.tab(), NavTab::scan) << int(step);
    }
    Model model;
    model.cleanup()->setBusy(true);
    model.goTab(NavTab::history);
    EXPECT_EQ(model.tab(), NavTab::scan);
}

TEST_F(StepMachine, TabSwitchFromTheScanResultClosesItAndGoesHome) {
    Model model;
    model.setStep(Step::ready);
    // Everything the switch has to clear gets a value first, as the final checks would otherwise
    // pass on a model that was empty all along.
    model.labeling()->setMenuFor(QString("12"));
    model.labeling()->setDrawerFor(QString("13"));
    model.labeling()->setExpandedNode(QString("14"));
    model.labeling()->setPreviews({{"12", {PreviewRow("s", "f", "w")}}});
    model.setHomePage(HomePage::diagnosis);
    model.goTab(NavTab::exportTab);
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.tab(), NavTab::exportTab);
    EXPECT_EQ(model.homePage(), HomePage::main);
    EXPECT_FALSE(model.labeling()->menuFor() || model.labeling()->drawerFor() ||
                 model.labeling()->expandedNode());
    EXPECT_TRUE(model.labeling()->previews().isEmpty());
}

TEST_F(StepMachine, TheMessageStaysOnlyOnTheSameTab) {
    Model model;
    model.setMessage(QString("Saved."));
    model.goTab(NavTab::scan);
    EXPECT_EQ(model.message(), QString("Saved."));
    model.goTab(NavTab::about);
    EXPECT_FALSE(model.message().has_value());
}

TEST_F(StepMachine, TheShownTabFollowsTheFlow) {
    // Home and working show the chosen tab, while the other steps here belong to a flow and show
    // that flow's tab.
    const std::pair<Step, NavTab> cases[] = {
        {Step::home, NavTab::history},         {Step::working, NavTab::history},
        {Step::pickAccounts, NavTab::scan},    {Step::done, NavTab::scan},
        {Step::exportPick, NavTab::exportTab}, {Step::exportPaused, NavTab::exportTab},
    };
    for (const auto& [step, shown] : cases) {
        Model model;
        // History differs from both flow tabs, so a scan or export result can't come from the
        // choice itself.
        model.setTab(NavTab::history);
        model.exportRun()->setExportItems({}); // no year count for the export steps
        model.setStep(step);
        EXPECT_EQ(model.activeTab(), shown) << int(step);
    }
}

TEST_F(StepMachine, BusyCoversFlowsFreeSpaceAndRestores) {
    Model model;
    EXPECT_FALSE(model.isBusy());
    model.setRestoring(true);
    EXPECT_TRUE(model.isBusy());
    model.setRestoring(false);
    model.cleanup()->setSizeBusy(true);
    EXPECT_TRUE(model.isBusy());
    // Not a plain query: when it answers true it also sets the error text.
    EXPECT_TRUE(model.cleanupBlocks());
    EXPECT_EQ(model.errorText(),
              QString("Free space is still working. Wait for it to finish, then try again."));
    model.cleanup()->setSizeBusy(false);
    // Cleared by hand so that the checks below can show that a false answer sets no text.
    model.setErrorText(std::nullopt);
    EXPECT_FALSE(model.cleanupBlocks());
    EXPECT_FALSE(model.errorText().has_value());
    model.setStep(Step::exporting);
    EXPECT_TRUE(model.isBusy());
    model.setStep(Step::exportDone);
    EXPECT_FALSE(model.isBusy());
}

TEST_F(StepMachine, OnlySimulationAndEstimateCanBeCancelledOnTheWorkingStep) {
    Model model;
    EXPECT_FALSE(model.workingCancelable());
    // Recovering alone can't be cancelled. It stays set when estimating is added, so the changed
    // answer comes from estimating.
    model.automation()->setRecovering(true);
    EXPECT_FALSE(model.workingCancelable());
    model.exportRun()->setEstimating(true);
    EXPECT_TRUE(model.workingCancelable());
}

TEST_F(StepMachine, TheFirstUnlockAlwaysShowsItsToastAndARepeatShowsNone) {
    // The stored mode is pro before the model exists, so activating pro changes no mode and still
    // has to unlock and show the toast.
    State::set("mode", "pro");
    Model model;
    model.activateMode(AppMode::pro);
    EXPECT_TRUE(model.modeUnlocked());
    EXPECT_EQ(State::get("modeUnlocked"), "1");
    EXPECT_EQ(model.toast(), QString("Pro mode on. You can change it anytime from here."));
    model.activateMode(AppMode::pro);
    EXPECT_EQ(accessibility.announced.size(), 1);

    model.activateMode(AppMode::advanced);
    EXPECT_EQ(model.mode(), AppMode::advanced);
    EXPECT_EQ(State::get("mode"), "advanced");
    EXPECT_EQ(accessibility.announced.last(),
              "Advanced mode on. You can change it anytime from here.");
}

// The second toast starts at 1000 and lasts until 3000. The first one's two seconds are over at
// 2000, which must leave the newer text alone, so a timer may clear only the toast it was started
// for.
TEST_F(StepMachine, ANewerToastKeepsItsFullTwoSeconds) {
    Model model;
    model.showToast("first");
    timers.advance(1000);
    model.showToast("second");
    timers.advance(1000); // the first toast's timer: not its toast any more
    EXPECT_EQ(model.toast(), QString("second"));
    timers.advance(999);
    EXPECT_EQ(model.toast(), QString("second"));
    timers.advance(1);
    EXPECT_FALSE(model.toast().has_value());
    EXPECT_EQ(accessibility.announced, (QStringList{"first", "second"}));
}

TEST_F(StepMachine, AToastTimerOutlivingTheModelDoesNothing) {
    {
        // The inner block destroys the model while the timer is still pending; a callback that ran
        // later would use a dead object.
        Model model;
        model.showToast("bye");
    }
    timers.advance(2000);
    EXPECT_EQ(timers.fired, 0); // the destroyed model's timer never runs
}
