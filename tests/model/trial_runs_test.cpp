// Dry runs of the plan and of the automation, and folder previews, against the real stand-in
// engine over a small Maildir; the texts and rules of their results.
#include "foundation/Config.h"
#include "model/TrialAnswers.h"
#include "platform/MailClientFacts.h"
#include "tests/model/MailboxModelFixture.h"

#include <limits>

namespace fx = mailbox_fixture;
using testing_support::writeFile;

namespace {

// Sets up one account with eight messages in Inbox, dated a day apart so that number 7 is the
// newest, one message in Projects and an Empty folder. The counts in the tests below come from
// these: 8 + 1 = 9 for the whole plan, 8 for Inbox alone.
class TrialRuns : public MailboxModelTest {
protected:
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::account("work", "Lucru", "exchange");
        for (int i = 0; i < 8; ++i)
            fx::message("work", "", QString("%1.M%1.h:2,S").arg(i), kSpring.addDays(i));
        fx::message("work", ".Projects", "p.Mp.h:2,", kSpring);
        fx::folder("work", ".Empty");
    }
};

TEST_F(TrialRuns, ThePlanTrialCountsWhatApplyingWouldLabelAndReturnsToReady) {
    Model model;
    scan(model);
    model.labeling()->startSimulation();
    EXPECT_EQ(model.step(), Step::working);
    EXPECT_TRUE(model.labeling()->simulating());
    EXPECT_EQ(model.workingTitle(), model.t("sim.running"));
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::ready; }));
    EXPECT_FALSE(model.labeling()->simulating());
    EXPECT_FALSE(model.polling());
    EXPECT_FALSE(QFile::exists(Paths::simulate()));
    // Has to be an ASSERT: the test must end here before an empty optional is dereferenced below.
    ASSERT_TRUE(model.labeling()->simResult());
    const SimResult& sim = *model.labeling()->simResult();
    EXPECT_EQ(sim.key, "plan");
    EXPECT_EQ(sim.add, 9);
    EXPECT_EQ(sim.folders, 5); // every folder of the account gets its default label
    QStringList lines;
    for (const SimLine& line : sim.lines)
        lines << line.label + ": " + line.text;
    EXPECT_TRUE(lines.contains("Inbox: +8 (already have it: 0)")) << lines.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(Paths::config())); // nothing was written
}

TEST_F(TrialRuns, AStoppedOrImpossibleTrialReturnsToReadyWithoutAResult) {
    Model model;
    scan(model);
    qputenv("DOVANE_FAULTS", "simulate\tdelay\t20000");
    model.labeling()->startSimulation();
    // Cancels only after the run lock names simulate, which shows that the delayed run is under
    // way; an earlier cancel would test a run that had not begun.
    ASSERT_TRUE(waitFor(
        [&] { return testing_support::readFile(Paths::runLock()).contains("\tsimulate\t"); }));
    model.cancelRun();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::ready; }));
    EXPECT_EQ(model.labeling()->simResult(), std::nullopt);
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_FALSE(model.labeling()->simulating());

    // With the facts saying that the mail client isn't running, the trial ends in an error
    // instead, and it has to clean up just the same: flag off, file gone, step back at ready.
    platform::MailClientFacts facts;
    facts.running = false;
    writeFile(fx::root() + '/' + facts.fileName(), facts.serialize());
    model.labeling()->startSimulation();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::ready; }));
    EXPECT_EQ(model.errorText(), model.codeText("err.notRunning", "DV-102"));
    EXPECT_FALSE(model.labeling()->simulating());
    EXPECT_FALSE(QFile::exists(Paths::simulate()));
}

TEST_F(TrialRuns, AnAnswerWithoutOkOrResultLinesIsUnexpected) {
    Model model;
    scan(model);
    // The text after the last tab is the engine's answer, here empty. With neither OK nor a result
    // line it must become an error and not a trial with zero finds.
    qputenv("DOVANE_FAULTS", "simulate\tanswer\t");
    model.labeling()->startSimulation();
    ASSERT_TRUE(
        waitFor([&] { return model.step() == Step::ready && !model.labeling()->simulating(); }));
    EXPECT_EQ(model.errorText(), model.codeText("err.other", "DV-198"));
    EXPECT_EQ(model.labeling()->simResult(), std::nullopt);

    // The automation trial works from the config rows, so it gets one enabled row here.
    Config::write({{"D", idOf(model, "Inbox"), "Lucru", "Inbox", "Mail", false, 0, "", true}});
    model.labeling()->startAutomationSimulation();
    ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
    EXPECT_EQ(model.errorText(), model.codeText("err.other", "DV-198"));
    EXPECT_EQ(model.message(), std::nullopt);

    // "OK" alone is a trial that found nothing.
    qputenv("DOVANE_FAULTS", "simulate\tanswer\tOK");
    model.labeling()->startAutomationSimulation();
    ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
    EXPECT_EQ(model.message(), model.t("sim.result", {{"n", "0"}, {"k", "0"}, {"h", "0"}}));
}

TEST_F(TrialRuns, HugeOrSignedCountsInTheAnswerAreSummedSafely) {
    Model model;
    scan(model);
    // Real tabs separate the fields of the fault setting itself; the tabs and line breaks meant
    // for the answer are written as backslash pairs, which keeps them apart from those separators.
    qputenv("DOVANE_FAULTS", "simulate\tanswer\tOK\\nR\\tA\\t9223372036854775807\\t1\\t1\\t0"
                             "\\nR\\tB\\t9223372036854775807\\t-5\\t1\\t0");
    model.labeling()->startSimulation();
    ASSERT_TRUE(
        waitFor([&] { return model.step() == Step::ready && !model.labeling()->simulating(); }));
    ASSERT_TRUE(model.labeling()->simResult());
    EXPECT_EQ(model.labeling()->simResult()->add, std::numeric_limits<qint64>::max());
    EXPECT_EQ(model.labeling()->simResult()->had, 1); // "-5" is no count
    EXPECT_EQ(model.labeling()->simResult()->folders, 2);
}

TEST_F(TrialRuns, NothingPendingNothingHappens) {
    Model model;
    // Without a scan there is no plan to try, so the call must leave the step, the flag and the
    // file as they were.
    model.labeling()->startSimulation();
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_FALSE(model.labeling()->simulating());
    EXPECT_FALSE(QFile::exists(Paths::simulate()));
}

TEST_F(TrialRuns, SimulationLineTexts) {
    Model model;
    struct Case {
        const char* line;
        const char* text;
    };
    // A problem count is shown as it was written, so 02 stays 02, but only when it is a count: x
    // and +02 add no warning. An unreadable added count becomes 0 and the line is kept.
    const Case cases[] = {
        {"R\tInbox\t1234\t5\t9\t0", "+1,234 (already have it: 5)"},
        {"R\tInbox\t1\t0\t1\t3", "+1 (already have it: 0) · ⚠︎ 3"},
        {"R\tInbox\t1\t0\t1\tx", "+1 (already have it: 0)"},
        {"R\tInbox\tx\t2\t1\t02", "+0 (already have it: 2) · ⚠︎ 02"},
        {"R\tInbox\t-1\t2\t1\t+02", "+0 (already have it: 2)"}, // a sign is no count
        {"E\tInbox\tnot found", "⚠︎ not found"},
    };
    for (const Case& c : cases) {
        const TrialAnswers::Simulation sim = TrialAnswers::readSimulation(c.line);
        ASSERT_EQ(sim.lines.size(), 1) << c.line;
        EXPECT_EQ(model.labeling()->simLineText(sim.lines[0]), c.text) << c.line;
    }
    // Row B lacks its last field and is dropped whole, so its 5 isn't added. A and D give 2 + 1 =
    // 3 added and 1 + 1 = 2 already there. The E row is kept as a line but isn't counted as a
    // folder, which makes two folders and three lines.
    const TrialAnswers::Simulation sums = TrialAnswers::readSimulation(
        "OK\nR\tA\t2\t1\t3\t0\nR\tB\t5\t1\t3\nE\tC\tx\nR\tD\t1\t1\t3\t0");
    EXPECT_EQ(sums.add, 3);
    EXPECT_EQ(sums.had, 2);
    EXPECT_EQ(sums.folders, 2);
    EXPECT_EQ(sums.lines.size(), 3);
}

TEST_F(TrialRuns, TheAutomationTrialTriesEveryEnabledRowAsPending) {
    Model model;
    scan(model);
    const QString inbox = idOf(model, "Inbox");
    // Inbox already carries a time and is still counted in full, because the trial treats an
    // enabled row as pending; the Projects row is disabled and left out, so the sum is 8 and not
    // 9.
    Config::write({{"D", inbox, "Lucru", "Inbox", "Mail", false, 0, "2024-01-01 10:00", true},
                   {"D", idOf(model, "Projects"), "Lucru", "Projects", "P", false, 0, "", false}});
    model.labeling()->startAutomationSimulation();
    EXPECT_TRUE(model.labeling()->simulating());
    EXPECT_EQ(model.step(), Step::ready);
    ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
    EXPECT_EQ(model.message(), model.t("sim.result", {{"n", "8"}, {"k", "1"}, {"h", "0"}}));
    EXPECT_FALSE(QFile::exists(Paths::simulate()));

    // With true the result goes to the label preview; without it, as above, to the message.
    model.labeling()->startAutomationSimulation(true);
    ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
    ASSERT_TRUE(model.automation()->labelPreview());
    EXPECT_EQ(model.automation()->labelPreview()->key, "auto");
    EXPECT_EQ(model.automation()->labelPreview()->add, 8);

    qputenv("DOVANE_FAULTS", "simulate\trefuse\tbusy");
    model.labeling()->startAutomationSimulation();
    ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
    EXPECT_EQ(model.errorText(), model.codeText("err.busy", "DV-105"));

    // Stopped, it still shows a result, with nothing found, and no error.
    qputenv("DOVANE_FAULTS", "simulate\tdelay\t20000");
    // Clears what the earlier runs left, so that the checks below see what the stopped ones
    // produce.
    model.setErrorText(std::nullopt);
    model.automation()->setLabelPreview(std::nullopt);
    for (const bool preview : {false, true}) {
        model.labeling()->startAutomationSimulation(preview);
        ASSERT_TRUE(waitFor(
            [&] { return testing_support::readFile(Paths::runLock()).contains("\tsimulate\t"); }));
        model.cancelRun();
        ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
        EXPECT_EQ(model.errorText(), std::nullopt);
    }
    EXPECT_EQ(model.message(), model.t("sim.result", {{"n", "0"}, {"k", "0"}, {"h", "0"}}));
    ASSERT_TRUE(model.automation()->labelPreview());
    EXPECT_EQ(model.automation()->labelPreview()->add, 0);
    EXPECT_EQ(model.automation()->labelPreview()->folders, 0);
    qunsetenv("DOVANE_FAULTS");
}

TEST_F(TrialRuns, APreviewListsTheLatestMessagesNewestFirst) {
    Model model;
    scan(model);
    const QString inbox = idOf(model, "Inbox");
    model.labeling()->loadPreview(inbox);
    EXPECT_TRUE(model.labeling()->previewLoading().contains(inbox));
    model.labeling()->loadPreview(inbox); // a second load while the first runs is ignored
    ASSERT_TRUE(waitFor([&] { return model.labeling()->previews().contains(inbox); }));
    EXPECT_FALSE(model.labeling()->previewLoading().contains(inbox));
    const QList<PreviewRow> rows = model.labeling()->previews().value(inbox);
    // A preview holds at most six rows: of the eight messages 7 down to 2 are listed, and 1 and 0
    // fall off. In this mailbox the file name serves as the subject.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].subject, "7.M7.h:2,S");
    EXPECT_EQ(rows[0].sender, "a@example.org");
    EXPECT_EQ(rows[5].subject, "2.M2.h:2,S");
    EXPECT_FALSE(QFile::exists(Paths::support() + "preview-" + inbox + ".tsv"));

    // No messages of its own: an empty preview without the engine.
    const QString empty = idOf(model, "Empty");
    model.labeling()->loadPreview(empty);
    // No wait is needed here, as the answer is there when the call returns.
    EXPECT_TRUE(model.labeling()->previews().contains(empty));
    EXPECT_TRUE(model.labeling()->previews().value(empty).isEmpty());
    EXPECT_FALSE(model.labeling()->previewLoading().contains(empty));
}

// Previews asked together are read one after the other: the engine runs one at a time and
// would refuse the second as busy.
TEST_F(TrialRuns, PreviewsAskedTogetherAreReadInTurn) {
    Model model;
    scan(model);
    const QString inbox = idOf(model, "Inbox");
    const QString projects = idOf(model, "Projects");
    // The delay is there to keep the first preview running when the second is asked for.
    qputenv("DOVANE_FAULTS", "preview\tdelay\t300");
    model.labeling()->loadPreview(inbox);
    model.labeling()->loadPreview(projects);
    EXPECT_TRUE(model.labeling()->previewLoading().contains(projects));
    ASSERT_TRUE(waitFor([&] {
        return model.labeling()->previews().contains(inbox) &&
               model.labeling()->previews().contains(projects);
    })) << model.labeling()->previewFailed().size();
    EXPECT_TRUE(model.labeling()->previewFailed().isEmpty());
    EXPECT_TRUE(model.labeling()->previewLoading().isEmpty());
    EXPECT_EQ(model.labeling()->previews().value(projects).size(), 1);
    qunsetenv("DOVANE_FAULTS");
}

// Work asked for beside an engine that runs is refused with a notice that goes once the engine
// answered, unless another notice took its place.
TEST_F(TrialRuns, TheBusyNoticeGoesOnceTheEngineAnswered) {
    Model model;
    scan(model);
    qputenv("DOVANE_FAULTS", "preview\tdelay\t800");
    for (const QString folder : {"Inbox", "Projects"}) {
        // The Inbox pass leaves the busy notice alone and it has to vanish; the Projects pass puts
        // another text in its place, which has to stay.
        const bool replaced = folder == "Projects";
        const QString id = idOf(model, folder);
        model.labeling()->loadPreview(id);
        // markNow has to meet a running engine, so the test first waits until the run lock names
        // the preview.
        ASSERT_TRUE(waitFor(
            [&] { return testing_support::readFile(Paths::runLock()).contains("\tpreview\t"); }));
        model.automation()->markNow();
        ASSERT_EQ(model.errorText(), model.t("err.busy"));
        if (replaced) model.setErrorText(QStringLiteral("Could not save the schedule."));
        ASSERT_TRUE(waitFor([&] { return model.labeling()->previews().contains(id); }));
        // The notice may be cleared only if it is still the busy one, otherwise a newer error
        // would be lost.
        EXPECT_EQ(model.errorText(),
                  replaced ? std::optional<QString>("Could not save the schedule.") : std::nullopt);
    }
    qunsetenv("DOVANE_FAULTS");
}

TEST_F(TrialRuns, PreviewFileRules) {
    Model model;
    scan(model);
    const QString inbox = idOf(model, "Inbox");
    // The engine's answer only says OK; the file it would have written is this one.
    writeFile(Paths::support() + "preview-" + inbox + ".tsv",
              "Oldest\tana@example.org\t2026-03-13T08:05\n"
              "\tbob@example.org\t2026-03-14 07:00:59\n"
              "\t\t2026-03-14 08:00\n"
              "short\tline\n"
              "Newest\tcris@example.org\tnot a time\n");
    qputenv("DOVANE_FAULTS", "preview\tanswer\tOK");
    model.labeling()->loadPreview(inbox);
    ASSERT_TRUE(waitFor([&] { return model.labeling()->previews().contains(inbox); }));
    const QList<PreviewRow> rows = model.labeling()->previews().value(inbox);
    // Of the five lines one has neither subject nor sender and one has too few fields; both are
    // dropped. The rest come in reverse file order and aren't sorted by time, as the row with no
    // readable time is first.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].subject, "Newest");
    EXPECT_EQ(rows[0].when, "not a time");
    EXPECT_EQ(rows[1].subject, "(no subject)");
    // Seconds are cut off, and both a blank and a T between date and time are read.
    EXPECT_EQ(rows[1].when, "Today, 07:00");
    EXPECT_EQ(rows[2].when, "Yesterday, 08:05");
}

TEST_F(TrialRuns, FailedPreviewsAndIdsThatAreNoFolderIds) {
    Model model;
    scan(model);
    const QString inbox = idOf(model, "Inbox");
    qputenv("DOVANE_FAULTS", "preview\trefuse\tbusy");
    model.labeling()->loadPreview(inbox);
    ASSERT_TRUE(waitFor([&] { return model.labeling()->previewFailed().contains(inbox); }));
    EXPECT_FALSE(model.labeling()->previews().contains(inbox));
    qunsetenv("DOVANE_FAULTS");
    // A new request takes the folder off the failed list at once, before the answer, so a passing
    // failure doesn't block later loads.
    model.labeling()->loadPreview(inbox); // tried again
    EXPECT_FALSE(model.labeling()->previewFailed().contains(inbox));
    ASSERT_TRUE(waitFor([&] { return model.labeling()->previews().contains(inbox); }));

    // An id from the engine that is not decimal never names a file.
    LabelPlan plan = LabelPlan::build({{"T", "Lucru", "../../x", "0", "Odd", "3", "9"}}, {});
    model.labeling()->setPlan(plan);
    // Used in a path, the two steps up in the id could lead to other folders, so this file's
    // content is checked for being untouched.
    writeFile(testing_support::baseDir() + "/x.tsv", "keep");
    model.labeling()->loadPreview("../../x");
    // Refused during the call itself: the id is marked as failed and isn't left loading.
    EXPECT_TRUE(model.labeling()->previewFailed().contains("../../x"));
    EXPECT_FALSE(model.labeling()->previewLoading().contains("../../x"));
    EXPECT_EQ(testing_support::readFile(testing_support::baseDir() + "/x.tsv"), "keep");
}

} // namespace
