// The later stages of the free-up flow as the screens show them: the run's bar and count, the
// outcome's lines, the purge offer and its question, and the way back.
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/FreeRunState.h"

#include <gtest/gtest.h>

namespace {

// Position of Cancel in the button list {"Cancel", "Delete for good"}, used both as a scripted
// answer and as the expected return button. Reordering the buttons changes what 0 answers.
constexpr int kRunCancel = 0;

// Sets just the two counts. The other parts keep their defaults, and the table below relies on
// those giving empty lines for failures and skips and a false stopped().
Cleanup::Outcome outcomeOf(int deleted, qint64 bytes) {
    Cleanup::Outcome o;
    o.deleted = deleted;
    o.bytesFreed = bytes;
    return o;
}

// Numbering restarts at Inbox/0.eml on each call, so two joined results repeat paths. The expected
// counts are therefore of entries, not of distinct paths: 3 and 2 joined make 5 although
// Inbox/0.eml is in both.
QList<Cleanup::Exclusion> skippedBy(Cleanup::Reason reason, int n) {
    QList<Cleanup::Exclusion> out;
    for (int i = 0; i < n; ++i)
        out.append({QStringLiteral("Inbox/%1.eml").arg(i), reason});
    return out;
}

// Each test drives the cleanup model directly through c() and reads the result back from run_. No
// cleanup engine has to run for a stage, a count or an outcome to appear.
class RunStateTest : public HomeTest {
protected:
    void SetUp() override {
        // The base set-up comes first so that the Model is built in the test's home.
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        c().setEnabled(true);
        run_.setModel(model_.get());
    }
    CleanupModel& c() { return *model_->cleanup(); }

    // Declared before run_, so it is destroyed after it: run_ is given a bare pointer to this
    // model and must not outlive it.
    std::unique_ptr<Model> model_;
    FreeRunState run_;
};

TEST_F(RunStateTest, TheBarOfARunNeverDividesByZero) {
    c().setStage(CleanupModel::Stage::running);
    // With no total yet the bar's upper end is 1 while the text still says 0, so a share of done
    // over barTo() stays defined.
    EXPECT_EQ(run_.barTo(), 1);
    EXPECT_EQ(run_.progressText(), "0 of 0");
    c().setTotal(480);
    c().setDone(175);
    EXPECT_EQ(run_.barTo(), 480);
    EXPECT_EQ(run_.done(), 175);
    EXPECT_EQ(run_.progressText(), "175 of 480");
    // The done count is left at 175, so just the total changes. Passing a thousand shows that the
    // text groups digits.
    c().setTotal(1291);
    EXPECT_EQ(run_.progressText(), "175 of 1,291");
}

// The cases run one after another on the same run_, so each also proves that the lines of the case
// before are gone: "changed only" follows a case with 1,500 failures and must show an empty failed
// line.
TEST_F(RunStateTest, TheOutcomeShowsALineForEachThingThatHappened) {
    struct Case {
        const char* what;
        std::optional<Cleanup::Outcome> outcome;
        QString moved;
        bool stopped;
        QString failed, unknown, skipped;
    };
    Cleanup::Outcome stopped = outcomeOf(1, 2048);
    stopped.cancelled = true;
    Cleanup::Outcome mixed = outcomeOf(1234, 5'000'000);
    mixed.failed = 2;
    // The unknown line counts the contentUnknown entries alone, here 3, while the skipped line
    // counts the whole list, 3 + 2 = 5.
    mixed.skipped =
        skippedBy(Cleanup::Reason::contentUnknown, 3) + skippedBy(Cleanup::Reason::hashChanged, 2);
    Cleanup::Outcome many = outcomeOf(2000, 300);
    many.failed = 1500;
    many.skipped = skippedBy(Cleanup::Reason::contentUnknown, 1200) +
                   skippedBy(Cleanup::Reason::hashChanged, 1100);
    Cleanup::Outcome changedOnly = outcomeOf(3, 300);
    changedOnly.skipped = skippedBy(Cleanup::Reason::sizeChanged, 1);
    const Case cases[]{
        {"no outcome: the empty one", std::nullopt,
         "0 messages moved out of Outlook (0 bytes). Each one is safe in your export.", false, "",
         "", ""},
        {"stopped", stopped,
         "1 message moved out of Outlook (2 KB). Each one is safe in your export.", true, "", "",
         ""},
        {"failed, unknown and changed", mixed,
         "1,234 messages moved out of Outlook (5 MB). Each one is safe in your export.", false,
         "Could not be moved, kept in Outlook: 2",
         "Kept in Outlook because Dovane could not check them against the export this time: 3. "
         "Run it again.",
         "Skipped because they changed or no longer match the export: 5"},
        {"counts grouped as on every screen", many,
         "2,000 messages moved out of Outlook (300 bytes). Each one is safe in your export.", false,
         "Could not be moved, kept in Outlook: 1,500",
         "Kept in Outlook because Dovane could not check them against the export this time: "
         "1,200. Run it again.",
         "Skipped because they changed or no longer match the export: 2,300"},
        {"changed only", changedOnly,
         "3 messages moved out of Outlook (300 bytes). Each one is safe in your export.", false, "",
         "", "Skipped because they changed or no longer match the export: 1"},
    };
    for (const Case& k : cases) {
        // A missing outcome must read as zeros and empty lines, as the first case checks, so the
        // getters have to cope with nullopt.
        c().setOutcome(k.outcome);
        EXPECT_EQ(run_.movedLine(), k.moved) << k.what;
        EXPECT_EQ(run_.stopped(), k.stopped) << k.what;
        EXPECT_EQ(run_.failedLine(), k.failed) << k.what;
        EXPECT_EQ(run_.unknownLine(), k.unknown) << k.what;
        EXPECT_EQ(run_.skippedLine(), k.skipped) << k.what;
    }
}

// The offer depends on message ids and not on roots: an empty list and a root without ids give no
// offer. The question adds the ids up over the roots, 2 + 1 = 3.
TEST_F(RunStateTest, ThePurgeIsOfferedForMovedMessagesAndAsksWithCancelFirst) {
    c().setStage(CleanupModel::Stage::done);
    EXPECT_FALSE(run_.purgeOffered());
    c().setMovedByRoot({{"/x/A/", {}}});
    EXPECT_FALSE(run_.purgeOffered());
    c().setMovedByRoot({{"/x/A/", {"11", "12"}}, {"/x/B/", {"13"}}});
    EXPECT_TRUE(run_.purgeOffered());

    platform::AlertsDouble alerts;
    // The scripted answer is used up by the question that purgeNow() asks. Without a script the
    // question would stay in alerts.pending, as in the reset test below.
    alerts.script = {{kRunCancel, {}}};
    run_.purgeNow();
    ASSERT_EQ(alerts.shown.size(), 1);
    const platform::Alert& asked = alerts.shown[0];
    EXPECT_EQ(asked.title, "Delete 3 messages for good from Deleted Items?");
    EXPECT_TRUE(asked.text.startsWith("Only the messages Dovane just moved are deleted for good."));
    EXPECT_EQ(asked.buttons, (QStringList{"Cancel", "Delete for good"}));
    // Return picks Cancel, so a stray key press cannot start a deletion that has no way back.
    EXPECT_EQ(asked.returnButton, kRunCancel);
    EXPECT_EQ(asked.style, platform::Alert::Style::warning);
    // After a Cancel nothing runs and the offer stays, so the user can still choose to purge
    // later.
    EXPECT_FALSE(c().busy());
    EXPECT_TRUE(run_.purgeOffered());
}

// "Free the space now…" stays on the screen during a purge, but asks nothing: the purge under way
// would refuse a second one.
TEST_F(RunStateTest, APurgeUnderWayTakesNoSecondQuestion) {
    c().setStage(CleanupModel::Stage::done);
    c().setMovedByRoot({{"/x/A/", {"11"}}});
    // Setting the flag by hand plays the running purge, as no real one is started here.
    c().setBusy(true);
    platform::AlertsDouble alerts;
    run_.purgeNow();
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_TRUE(run_.purgeOffered());
    EXPECT_TRUE(run_.busy());
}

// The question is answered later than it is asked, so the flow can move on in between. The answer
// has to be checked against the state at that time, not the state when the question was asked.
TEST_F(RunStateTest, AYesAfterTheFlowWasResetPurgesNothing) {
    c().setStage(CleanupModel::Stage::done);
    c().setMovedByRoot({{"/x/A/", {"11"}}});
    platform::AlertsDouble alerts;
    run_.purgeNow();
    ASSERT_EQ(alerts.pending.size(), 1u);
    run_.finish();
    EXPECT_EQ(c().stage(), CleanupModel::Stage::pick);
    // Button 1 is "Delete for good". The assertion makes sure that the late answer really was
    // delivered, as otherwise the check on busy() would pass for nothing.
    ASSERT_TRUE(alerts.answer({1, {}}));
    EXPECT_FALSE(c().busy());
}

TEST_F(RunStateTest, BackLeavesTheReviewForThePickStage) {
    c().setStage(CleanupModel::Stage::review);
    // Any text will do: it has to be there beforehand so that its absence after back() proves
    // something.
    c().setMessage(QStringLiteral("kept"));
    run_.back();
    EXPECT_EQ(c().stage(), CleanupModel::Stage::pick);
    EXPECT_FALSE(c().message());
}

} // namespace
