// Check 1 (reading every known export, with the prepared plan reused while it is fresh) and
// check 2 (asking the mail client what it still holds), with the wait for the mail client.
#include "platform/OffMain.h"
#include "tests/freespace/ControllerFixture.h"
#include "tests/support/Immutable.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

namespace {

using Stage = CleanupModel::Stage;

// Check 1 writes a log line with verificarea 1/2 and check 2 one with verificarea 2/2, so the
// tests count these to learn which checks ran. Whether the mail client was asked shows in
// mail->made and mail->questions().
class Checks : public ControllerTest {};

TEST_F(Checks, TheLogSaysWhetherThePreparedPlanWasReusedOrWhyTheExportsWereRead) {
    const QList<Cleanup::Meta> metas = makeExport("A", 1, 3);
    const QDateTime start = clock.now();
    // The steps build on one another: plan, ledger and clock carry over. The first plan is made at
    // start and reused twice without renewal, so at 7199 seconds it is still fresh and at 7200 too
    // old.
    const struct {
        const char* name;
        std::function<void()> before;
        const char* note;
        bool sameAt; // the prepared plan keeps its time
    } steps[] = {
        {"the first check", [] {}, "citit (nimic pregătit)", false},
        {"at once again", [] {}, "refolosit", true},
        {"a moment short of two hours", [&] { clock.set(start.addSecs(7199)); }, "refolosit", true},
        {"two hours after planning", [&] { clock.set(start.addSecs(7200)); },
         "citit (planul pregătit a expirat)", false},
        {"a ledger appeared",
         [&] {
             // Without this second the new plan would carry the same time as the one before and
             // look reused.
             clock.advanceSecs(1);
             // A failed removal leaves the message eligible, so the count stays 3 although the
             // export's files have changed.
             PlanExport(exportRoot("A")).record(metas[0], Cleanup::Status::failed);
         },
         "citit (exporturile s-au schimbat)", false},
        {"after recheck", [&] { clock.advanceSecs(1); }, "citit (nimic pregătit)", false},
    };
    int checks = 0;
    for (const auto& step : steps) {
        step.before();
        // Taken after the step's change and before its check. On the first step there is no plan,
        // and an empty optional equals no time.
        const std::optional<QDateTime> at =
            model->prepared() ? std::optional(model->prepared()->at) : std::nullopt;
        // The plan is dropped by recheck though it is one second old, hence the same note as on
        // the first check.
        if (QString(step.name) == "after recheck")
            model->recheck(work);
        else
            model->loadSummary(work);
        ASSERT_TRUE(settle()) << step.name;
        const QStringList lines = logLines("free space · verificarea 1/2 (exporturile): ");
        ASSERT_EQ(lines.size(), ++checks) << step.name;
        EXPECT_TRUE(lines.last().contains(QString("(exporturile): ") + step.note + " · ") &&
                    lines.last().contains(" eligibile din ") && lines.last().endsWith(" s"))
            << step.name << ": " << lines.last().toStdString();
        ASSERT_TRUE(model->prepared());
        EXPECT_EQ(model->prepared()->at == at, step.sameAt) << step.name;
        EXPECT_EQ(eligible(model->summary()), 3) << step.name;
    }
    EXPECT_TRUE(logLines("eligibile din ").last().contains(" 3 eligibile din 3 "));
}

TEST_F(Checks, ThreeRequestsDuringOneCheckGiveOneRepeatAndTheFirstRunAsksNothing) {
    makeExport("A", 1, 3);
    // The helper eligible gives -1 when there is no summary. The first check gives 3, the repeat
    // clears it and then gives 3 again; check 2 confirms all three and so adds no entry.
    QList<int> summaries;
    QObject::connect(model.get(), &CleanupModel::summaryChanged, model.get(),
                     [&] { summaries.append(eligible(model->summary())); });
    model->loadSummary(work);
    model->loadSummary(work);
    model->loadSummary({{"Other", "imap"}}); // a repeated request's map is not used
    ASSERT_TRUE(settle());
    // The second and third request fold into one repeat, and only that repeat goes on to check 2.
    EXPECT_EQ(logLines("verificarea 1/2").size(), 2);
    EXPECT_EQ(logLines("verificarea 2/2").size(), 1);
    EXPECT_EQ(mail->made, 1);
    EXPECT_EQ(summaries, (QList<int>{3, -1, 3})); // none until the repeat completes
}

TEST_F(Checks, CheckTwoLeavesOutWhatTheMailClientNoLongerHolds) {
    makeExport("A", 1, 3);
    // The export still has the message's file, so check 1 counts 3; only the mail client's answer
    // takes it out.
    mail->remove("2");
    model->loadSummary(work);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(model->summary());
    EXPECT_EQ(eligible(model->summary()), 2);
    EXPECT_TRUE(model->summary()->excluded.contains(
        (Cleanup::Exclusion{"Work/Inbox/2.eml", Cleanup::Reason::notInOutlook})));
    EXPECT_TRUE(logLines("verificarea 2/2 (Outlook): ").last().contains("completă · "));
    EXPECT_TRUE(model->readyToChoose());
}

// A job (a purge, a measurement) holds the engine when check 1 ends: check 2 runs once it is
// over, and until then the summary does not count as checked.
TEST_F(Checks, CheckTwoHeldBackByAJobRunsWhenTheJobEnds) {
    makeExport("A", 1, 3);
    mail->remove("2");
    model->setBusy(true);
    model->loadSummary(work);
    ASSERT_TRUE(waitFor([&] { return !model->summaryBusy() && model->summary(); }));
    EXPECT_EQ(mail->made, 0) << "nothing asked while the job runs";
    EXPECT_EQ(eligible(model->summary()), 3);
    EXPECT_FALSE(model->readyToChoose());
    // Ending the job is enough to start check 2; no new request is made.
    model->setBusy(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(mail->made, 1);
    EXPECT_EQ(eligible(model->summary()), 2);
    EXPECT_TRUE(model->readyToChoose());
}

// An export that cannot be written (a read-only copy, or one a restore could not record in)
// offers nothing, and says so.
TEST_F(Checks, AnExportThatCannotBeWrittenOffersNothing) {
    makeExport("A", 1, 3);
    // A second, writable export shows that only the frozen one is left out: of 5 messages 2
    // remain.
    makeExport("B", 11, 2);
    const QString root = exportRoot("A");
    if (!testing_support::freezeFolder(root, true))
        GTEST_SKIP() << "the export cannot be made read-only here";
    model->loadSummary(work);
    // Kept rather than asserted at once, since a failed ASSERT would leave the test with the
    // folder still read-only.
    const bool settled = settle();
    ASSERT_TRUE(testing_support::freezeFolder(root, false));
    ASSERT_TRUE(settled);
    EXPECT_EQ(eligible(model->summary()), 2);
    EXPECT_EQ(model->readOnlyRoots(), QStringList{root});
    EXPECT_EQ(model->summary()->excluded.count(
                  {"Work/Inbox/1.eml", Cleanup::Reason::unreadableDestination}),
              1);
}

TEST_F(Checks, ACheckTwoSupersededByAReviewStopsBeforeItsNextBatchAndIsDropped) {
    makeExport("A", 1, 45); // two batches of questions
    mail->hold(1);          // check 2's gateway waits in its first batch
    model->loadSummary(work);
    ASSERT_TRUE(waitFor([&] { return mail->reached(); }));
    EXPECT_EQ(model->presencePct(), 0);
    EXPECT_FALSE(model->readyToChoose());

    bool reviewed = false;
    // The review starts while check 2 is held in its first batch and takes back the percentage
    // before the call returns; its list has all 45, as no answer has come in.
    model->review(work, [&] { reviewed = true; });
    EXPECT_EQ(model->presencePct(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return reviewed; }));
    EXPECT_EQ(model->eligibleCount(), 45);

    // Created only now, after the review has made its own changes, so that a signal counted here
    // comes from the overtaken check.
    QSignalSpy summaries(model.get(), &CleanupModel::summaryChanged);
    QSignalSpy percents(model.get(), &CleanupModel::presencePctChanged);
    mail->open();
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
    QCoreApplication::processEvents(); // what the stopped check posted arrives now
    // The held batch finishes once the gateway opens, and the second batch is never asked.
    EXPECT_EQ(mail->questionsOf(1), 1);
    EXPECT_EQ(summaries.count(), 0);
    EXPECT_EQ(percents.count(), 0);
    EXPECT_TRUE(logLines("verificarea 2/2").isEmpty());
    EXPECT_EQ(model->stage(), Stage::review);
}

TEST_F(Checks, WithoutTheMailClientCheckTwoWaitsAndStartsOnceTheClientRuns) {
    apps.quit(platform::mailClientId);
    makeExport("A", 1, 2);
    model->loadSummary(work);
    ASSERT_TRUE(waitFor([&] { return model->waitingOutlook() && !model->summaryBusy(); }));
    EXPECT_EQ(mail->made, 0);
    EXPECT_FALSE(model->readyToChoose());

    apps.launch(platform::mailClientId);
    // No request follows the launch; the wait itself notices the client and starts check 2.
    ASSERT_TRUE(waitFor([&] { return !logLines("verificarea 2/2").isEmpty(); }));
    EXPECT_FALSE(model->waitingOutlook());
    EXPECT_EQ(mail->made, 1);
    EXPECT_TRUE(logLines("verificarea 2/2 (Outlook): ").last().contains("completă · "));
}

TEST_F(Checks, LeavingThePickStageEndsTheWaitAtTheNextTick) {
    apps.quit(platform::mailClientId);
    makeExport("A", 1, 2);
    model->loadSummary(work);
    ASSERT_TRUE(waitFor([&] { return model->waitingOutlook() && !model->summaryBusy(); }));
    model->setStage(Stage::review);
    EXPECT_TRUE(model->waitingOutlook());
    ASSERT_TRUE(waitFor([&] { return !model->waitingOutlook(); }));
    // Launched only after the wait has ended, so a check 2 now would mean that a tick was still at
    // work.
    apps.launch(platform::mailClientId);
    QTest::qWait(50); // several ticks: none may start check 2 any more
    EXPECT_EQ(mail->made, 0);
}

TEST_F(Checks, RecheckForgetsThePlanAndTheAnswersButAFreshCacheAsksNothing) {
    makeExport("A", 1, 3);
    model->loadSummary(work);
    ASSERT_TRUE(settle());
    ASSERT_EQ(mail->questions().size(), 1);
    EXPECT_EQ(mail->questions()[0].second.size(), 3);

    QSignalSpy percents(model.get(), &CleanupModel::presencePctChanged);
    // The repeat logs a check 2 but finds the three answers still fresh: it asks nothing and so
    // shows no percentage.
    model->loadSummary(work);
    ASSERT_TRUE(waitFor([&] { return logLines("verificarea 2/2").size() == 2; }));
    EXPECT_EQ(mail->questions().size(), 1); // every answer still fresh
    EXPECT_EQ(percents.count(), 0);

    // Under a job recheck does nothing: the summary stays and check 1 is not logged a third time.
    model->setBusy(true);
    model->recheck(work);
    EXPECT_TRUE(model->summary());
    EXPECT_EQ(logLines("verificarea 1/2").size(), 2);
    model->setBusy(false);

    // Now the summary goes at once, and the stored answers with it, so all three messages are
    // asked about again.
    model->recheck(work);
    EXPECT_EQ(model->summary(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return logLines("verificarea 2/2").size() == 3; }));
    EXPECT_TRUE(logLines("verificarea 1/2").last().contains("citit (nimic pregătit)"));
    ASSERT_EQ(mail->questions().size(), 2);
    EXPECT_EQ(mail->questions()[1].second.size(), 3);
}

TEST_F(Checks, AccountsDecideWhatTheSummaryOffersAndWhoIsAsked) {
    makeExport("A", 1, 3);
    model->loadSummary(work);
    ASSERT_TRUE(settle());
    EXPECT_EQ(eligible(model->summary()), 3);
    // The summary follows the new map at once, with no wait between the calls.
    model->accountsChanged({{"Work", "exchange"}}); // Exchange is not opted in
    EXPECT_EQ(eligible(model->summary()), 0);
    model->accountsChanged({}); // no map: no account is left out
    EXPECT_EQ(eligible(model->summary()), 3);

    // With the account left out no message is eligible, so check 2 has nothing to ask and does not
    // wait for the client either.
    model->recheck({{"Work", "exchange"}});
    ASSERT_TRUE(waitFor([&] { return idle() && model->summary(); }));
    EXPECT_EQ(eligible(model->summary()), 0);
    EXPECT_EQ(mail->made, 1); // only the first check 2 asked
    EXPECT_FALSE(model->waitingOutlook());
}

TEST_F(Checks, ExportsThatCameOrWentAreCheckedAgainUnlessAJobOrAnotherStageHoldsTheTab) {
    makeExport("A", 1, 3);
    model->loadSummary(work);
    ASSERT_TRUE(settle());
    const struct {
        const char* name;
        Stage stage;
        bool busy;
    } held[] = {
        {"a job works", Stage::pick, true},
        {"the review shows", Stage::review, false},
        {"a run works", Stage::running, false},
    };
    // A held request is dropped, not put off: the summary keeps its 3 messages, and the count of
    // check 1 lines at the end includes none from here.
    for (const auto& c : held) {
        model->setStage(c.stage);
        model->setBusy(c.busy);
        model->recheckExports(work);
        EXPECT_FALSE(model->summaryBusy()) << c.name;
        EXPECT_EQ(eligible(model->summary()), 3) << c.name;
    }
    model->setStage(Stage::pick);
    model->setBusy(false);

    // The folder moved away: check 1 again over what is there, its progress shown.
    const QString aside = testing_support::baseDir() + "/Aside";
    ASSERT_TRUE(QDir().rename(exportRoot("A").chopped(1), aside));
    model->recheckExports(work);
    EXPECT_EQ(model->summary(), std::nullopt);
    EXPECT_TRUE(model->summaryBusy());
    ASSERT_TRUE(settle());
    EXPECT_EQ(eligible(model->summary()), 0);

    // Back: its messages are offered again, on the mail client's answers still fresh.
    ASSERT_TRUE(QDir().rename(aside, exportRoot("A").chopped(1)));
    model->recheckExports(work);
    ASSERT_TRUE(settle());
    EXPECT_EQ(eligible(model->summary()), 3);
    // Unlike recheck, recheckExports keeps the answers, so the question of the first check remains
    // the only one. The three runs of check 1 are the load, the export gone and the export back.
    EXPECT_EQ(mail->questions().size(), 1);
    EXPECT_EQ(logLines("verificarea 1/2").size(), 3);
}

TEST_F(Checks, NoCheckWhileRemovalIsOffOrOutsideThePickStage) {
    makeExport("A", 1, 1);
    model->setStage(Stage::review);
    model->loadSummary(work);
    EXPECT_FALSE(model->summaryBusy());
    // Back in the pick stage, so that only turnOff can hold the next request.
    model->setStage(Stage::pick);
    model->turnOff();
    model->loadSummary(work);
    EXPECT_FALSE(model->summaryBusy());
    EXPECT_TRUE(logLines("verificarea").isEmpty());
}

} // namespace
