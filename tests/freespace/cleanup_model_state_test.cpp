/*
 * Exercises the in-memory state of CleanupModel without an engine or a mail client: flags read
 * from State when a model is built, the signals its setters send, what resetFlow drops, and
 * percents that travel from a worker thread to the model. Stored flags have to be written before
 * the model is constructed, so the parameterized test builds its own model, while the later tests
 * share a fixture that holds a new one. Setters send `changed` on every assignment and their own
 * signal on a real change, and the signal counts below rest on that difference. Percents arrive as
 * posted events, so they become visible once the event loop has run.
 */
#include "freespace/CleanupModel.h"

#include "foundation/State.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

namespace {

using Section = CleanupModel::Section;
using Stage = CleanupModel::Stage;

// One stored text and the value it must give. The same text goes under all three keys, so one row
// checks three flags.
struct OptIn {
    const char* stored; // nullptr: the key is missing
    bool on;
};

class CleanupModelOptIns : public HomeTest, public ::testing::WithParamInterface<OptIn> {};

TEST_P(CleanupModelOptIns, OnlyTheExactTextOneTurnsAFlagOnAtStart) {
    // A null pointer skips the writes, which makes the missing key a case of its own, apart from a
    // key that holds an empty text.
    if (GetParam().stored) {
        for (const char* key : {"cleanupOn", "cleanupExchange", "cleanupPurgeOther"})
            ASSERT_TRUE(State::set(key, GetParam().stored));
    }
    // Built after the writes on purpose: the test looks at what a new model takes from State.
    const CleanupModel model;
    EXPECT_EQ(model.enabled(), GetParam().on);
    EXPECT_EQ(model.exchangeOn(), GetParam().on);
    EXPECT_EQ(model.purgeOtherOn(), GetParam().on);
}

// The near misses rule out lenient reading: a number parser would take "01" as 1, and trimming
// would accept " 1" and "1\n".
INSTANTIATE_TEST_SUITE_P(Values, CleanupModelOptIns,
                         ::testing::Values(OptIn{"1", true}, OptIn{nullptr, false},
                                           OptIn{"true", false}, OptIn{"01", false},
                                           OptIn{" 1", false}, OptIn{"1\n", false},
                                           OptIn{"0", false}, OptIn{"", false}));

TEST(CleanupModelSections, OnlyTheExactRawTextGivesASection) {
    // The round trip proves that writer and parser agree, but it would still pass if both changed
    // together, so one text is also pinned literally below.
    for (Section s : {Section::free, Section::bin, Section::archive, Section::sizes})
        EXPECT_EQ(CleanupModel::sectionFrom(CleanupModel::sectionText(s)), s);
    EXPECT_EQ(CleanupModel::sectionText(Section::sizes), "sizes");
    // Wrong case, a leading space and a cut-off word must give no section at all, not some default
    // one.
    for (const char* raw : {"Free", "ARCHIVE", " bin", "size", ""})
        EXPECT_EQ(CleanupModel::sectionFrom(raw), std::nullopt) << raw;
}

// Equality compares the contents while id() stays with the path, so a changed row can be told from
// a new one. Here `left` goes from 0 to 3: the values differ, the identity does not.
TEST(CleanupModelItems, TheSamePathWithAnotherDayCountIsAnotherValueOfTheSameIdentity) {
    CleanupModel::Item a{"Inbox/1.eml", "Hello", "Inbox", "2024-05-02", "ana@example.org", "", 0};
    CleanupModel::Item b = a;
    b.left = 3;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
    // The same rule for exports: the folder is the identity, and the label with its date may
    // change.
    const CleanupModel::ExportRef r1{"/e/A/", "2024-05-02 10:15 · A"};
    const CleanupModel::ExportRef r2{"/e/A/", "2024-05-03 10:15 · A"};
    EXPECT_NE(r1, r2);
    EXPECT_EQ(r1.id(), r2.id());
}

class CleanupModelState : public HomeTest {
protected:
    // GoogleTest builds a new fixture for each test, so no state carries over from one to the
    // next.
    CleanupModel model;
};

// `working` is derived from sizeBusy, busy and the running stage. Its four changes are: size on,
// busy off (the size job had already ended under it), stage running, stage done. The two checks
// set first must not move it.
TEST_F(CleanupModelState, WorkingFollowsJobsSizesAndTheRunningStageButNotTheChecks) {
    QSignalSpy working(&model, &CleanupModel::workingChanged);
    model.setSummaryBusy(true);
    model.setWaitingOutlook(true);
    EXPECT_FALSE(model.working());
    model.setSizeBusy(true);
    EXPECT_TRUE(model.working());
    model.setBusy(true); // still working: no change to tell
    // `busy` still holds `working` up here, so the count stays at 1.
    model.setSizeBusy(false);
    EXPECT_EQ(working.count(), 1);
    model.setBusy(false);
    EXPECT_FALSE(model.working());
    model.setStage(Stage::running);
    EXPECT_TRUE(model.working());
    model.setStage(Stage::done);
    EXPECT_FALSE(model.working());
    EXPECT_EQ(working.count(), 4);
}

// Assigning false over false sends `changed` alone, and assigning true then sends both signals,
// hence 2 against 1. Listeners of `changed` must therefore expect calls that bring no new value.
TEST_F(CleanupModelState, EveryAssignmentTellsTheOneChangeSignalAndOnlyChangesTheOwnSignal) {
    QSignalSpy changed(&model, &CleanupModel::changed);
    QSignalSpy busy(&model, &CleanupModel::busyChanged);
    model.setBusy(false);
    model.setBusy(true);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(busy.count(), 1);
}

Cleanup::Candidate candidate(const QString& path) {
    Cleanup::Candidate c;
    c.meta.path = path;
    // Prefixing the path keeps the id distinct from it: "a.eml" becomes "1a.eml", the id that
    // movedByRoot is given below.
    c.meta.outlookID = "1" + path;
    c.meta.account = "ana@example.org";
    c.meta.folder = "Inbox";
    c.meta.received = "2020-01-01 10:00:00";
    c.bytes = 100;
    return c;
}

// Values are first moved away from their defaults, since otherwise a field that resetFlow forgot
// would look the same as one it cleared. The first block of checks holds what is dropped, the
// second what must survive.
TEST_F(CleanupModelState, ResetFlowReturnsToPickAndKeepsWhatTheUserSetUp) {
    const FakeClock clock;
    Cleanup::Filters filters;
    filters.minAgeDays = 90;
    const CleanupModel::ExportRef chosen{"/e/A/", "2024-05-02 10:15 · A"};
    model.setFilters(filters);
    model.setCurrent(chosen);
    // The plan goes in before the choice, so that the change of choice has two candidates to work
    // on.
    model.setPlan(Cleanup::Plan{{candidate("a.eml"), candidate("b.eml")}, {}});
    FreeSelection choice;
    choice.mode = FreeSelection::Mode::label;
    model.setChoice(choice);
    ASSERT_EQ(model.picked().poolTotal, 2); // a change of the choice works `picked` out again
    model.setStage(Stage::done);
    model.setProYear(2020);
    model.setMovedByRoot({{"/e/A/", {"1a.eml"}}});
    Cleanup::Outcome outcome;
    outcome.deleted = 2;
    model.setOutcome(outcome);
    model.setMessage(QString("Moved 2 messages"));
    model.setError(QString("Stopped"));
    model.setBusy(true);
    model.setSummary(Cleanup::Plan{});
    model.setWaitingOutlook(true);
    model.setDone(2);
    model.setTotal(2);
    model.setBusyText("Moving");
    model.setCheckPct(40);
    model.setPresencePct(60);
    model.setCheckOutlook(true);
    model.setSummaryBusy(true);
    model.setSection(Section::archive);
    model.setExports({chosen});
    model.setQuery("invoice");
    model.setSizeAccount("ana@example.org");

    model.resetFlow();

    EXPECT_EQ(model.stage(), Stage::pick);
    EXPECT_EQ(model.plan(), std::nullopt);
    EXPECT_EQ(model.picked(), FreeSelection::Result{});
    EXPECT_EQ(model.choice(), FreeSelection{});
    EXPECT_EQ(model.proYear(), std::nullopt);
    EXPECT_EQ(model.outcome(), std::nullopt);
    EXPECT_TRUE(model.movedByRoot().isEmpty());
    EXPECT_EQ(model.message(), std::nullopt);
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.summary(), std::nullopt);
    EXPECT_FALSE(model.waitingOutlook());

    // Progress numbers and their text outlive the reset although `busy` is cleared, so they are no
    // sign that a job is running.
    EXPECT_EQ(model.done(), 2);
    EXPECT_EQ(model.total(), 2);
    EXPECT_EQ(model.busyText(), "Moving");
    EXPECT_EQ(model.filters(), filters);
    EXPECT_EQ(model.current(), chosen);
    EXPECT_EQ(model.checkPct(), 40);
    EXPECT_EQ(model.presencePct(), 60);
    EXPECT_TRUE(model.checkOutlook());
    EXPECT_TRUE(model.summaryBusy());
    EXPECT_EQ(model.section(), Section::archive);
    EXPECT_EQ(model.exports(), QList<CleanupModel::ExportRef>{chosen});
    EXPECT_EQ(model.query(), "invoice");
    EXPECT_EQ(model.sizeAccount(), "ana@example.org");
}

// The percents that reach the controller, in order, after each call has been posted.
QList<std::optional<int>> posted(CleanupModel& model, const Cleanup::Progress& report,
                                 const QList<std::pair<qsizetype, qsizetype>>& calls) {
    QList<std::optional<int>> seen;
    // The connection's context object: when it is destroyed on return, the connection goes with
    // it. It is declared after `seen`, so it dies first and the lambda cannot append to a list
    // that is gone.
    const QObject listening;
    QObject::connect(&model, &CleanupModel::checkPctChanged, &listening,
                     [&] { seen.append(model.checkPct()); });
    std::thread worker([&] {
        for (const auto& [done, total] : calls)
            report(done, total);
    });
    // Joining first makes sure that all posts are queued before the events are processed,
    // otherwise late percents would be missed.
    worker.join();
    QCoreApplication::processEvents();
    return seen;
}

// Seven calls give four percents. A total of 0 posts nothing, 0 of 300 gives 0, the calls for 1, 2
// and 3 of 300 add just the value 1 between them, 150 gives 50, and 900 of 300 is held at 100.
TEST_F(CleanupModelState, TheProgressReporterPostsEachNewWholePercentOnce) {
    const QList<std::optional<int>> seen =
        posted(model, model.pctReporter(),
               {{5, 0}, {0, 300}, {1, 300}, {2, 300}, {3, 300}, {150, 300}, {900, 300}});
    EXPECT_EQ(seen, (QList<std::optional<int>>{0, 1, 50, 100}));
}

TEST_F(CleanupModelState, EachReporterStartsAfreshAndNeverClearsThePercent) {
    posted(model, model.pctReporter(), {{1, 2}});
    ASSERT_EQ(model.checkPct(), 50);
    // Spies on `changed` because the percent is already 50: assigning 50 again would not send
    // checkPctChanged. It is created after the first reporter has finished, so the single count
    // belongs to the second one, whose 0 of 0 posts nothing.
    QSignalSpy changed(&model, &CleanupModel::changed);
    posted(model, model.pctReporter(), {{1, 2}, {0, 0}});
    EXPECT_EQ(changed.count(), 1); // the second reporter's first percent is posted too
    EXPECT_EQ(model.checkPct(), 50);
}

} // namespace
