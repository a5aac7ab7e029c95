// What the paused export screen says for each reason of a pause, and how its three ways on are
// held back while a continuation is prepared.
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/OffMain.h"
#include "tests/support/TestHome.h"
#include "ui/exportrun/ExportPausedState.h"

namespace {

// The state object has no data of its own set here: tests put a PausedExport into the model's
// export run and read the texts and flags that follow from it. state_ is declared after model_, so
// it is gone before the model it points to.
class ExportPausedStateTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        state_.setModel(model_.get());
    }
    // A worker still busy after ten seconds fails the test, instead of running on while the model
    // is destroyed.
    void TearDown() override {
        // Giving up removes the temporary copy and refreshes the status off the main thread.
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    }
    // 1234 and 5000 are large enough to show the thousands separator. No reason at all is a case
    // of its own, so it is passed as an empty optional and not as "". The quit and blocked fields
    // keep their defaults.
    static PausedExport pause(std::optional<QString> reason, int n = 1234, int total = 5000) {
        PausedExport p;
        p.name = "Dovane-Export_2026-03-14_0930";
        p.n = n;
        p.scopeTotal = total;
        p.reason = std::move(reason);
        return p;
    }

    std::unique_ptr<Model> model_;
    ExportPausedState state_;
};

TEST_F(ExportPausedStateTest, EveryReasonHasItsTextWithTheSavedCount) {
    // `start` is compared with the beginning of the text only, and `finish` tells whether
    // finishing with what is saved is offered.
    struct Case {
        std::optional<QString> reason;
        QString start;
        bool finish;
        bool quit = false;
    };
    // Finishing is withheld for "copy" alone, with or without a quit. A quit replaces the text but
    // not this choice: "cancel" with a quit still offers it, "copy" with a quit still does not.
    const Case cases[]{
        {"disk", "I stopped the export because free disk space fell below", true},
        {"error", "The export stopped because of an error. What was saved so far (1,234 messages)",
         true},
        {"cancel", "You stopped the export. What was saved (1,234 messages) is kept", true},
        {"outlook", "You closed Outlook during the export.", true},
        {"copy", "The messages are saved and verified on this computer (1,234 messages)", false},
        {"interrupted", "The export was interrupted", true},
        {"gremlins", "exp.pause.r.gremlins", true}, // a reason without a text shows its key
        // The user quit while it ran or while it was checked and copied: that is the reason
        // given, whatever the pause then takes on.
        {"interrupted",
         "You quit Dovane while the export was under way. Nothing was lost: what "
         "was saved so far (1,234 messages) is kept.",
         true, true},
        {"copy", "You quit Dovane while the export was under way.", false, true},
        {"cancel", "You quit Dovane while the export was under way.", true, true},
        {std::nullopt, "Outlook stopped accepting saves through scripting.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.value_or("(none)").toStdString());
        PausedExport p = pause(c.reason);
        p.quit = c.quit;
        model_->exportRun()->setPaused(p);
        EXPECT_TRUE(state_.reasonText().startsWith(c.start)) << state_.reasonText().toStdString();
        EXPECT_EQ(state_.offersFinish(), c.finish);
    }
    // Both checks read the text left by the last case of the table, the one without a reason, so
    // that case has to stay last.
    EXPECT_TRUE(state_.reasonText().contains("at 1,234 saved messages (5,000 in total)"));
    EXPECT_TRUE(state_.reasonText().contains("{n}") == false);
}

TEST_F(ExportPausedStateTest, AnUnknownTotalIsAQuestionMarkAndTheBlockedNoteNeedsTheFlag) {
    // Zero and a negative total both count as unknown.
    for (int total : {0, -1}) {
        model_->exportRun()->setPaused(pause(std::nullopt, 20, total));
        EXPECT_TRUE(state_.reasonText().contains("at 20 saved messages (? in total)"));
    }
    // With no pause recorded the text falls back to the one for a missing reason, with a count of
    // 0.
    model_->exportRun()->setPaused(std::nullopt);
    EXPECT_TRUE(state_.reasonText().contains("at 0 saved messages (? in total)"));

    // An unset flag and a false one are alike: no note.
    for (const std::optional<bool> blocked : {std::optional<bool>(), std::optional<bool>(false)}) {
        PausedExport p = pause("error");
        p.blocked = blocked;
        model_->exportRun()->setPaused(p);
        EXPECT_EQ(state_.blockedNote(), "");
    }
    PausedExport p = pause("error");
    p.blocked = true;
    model_->exportRun()->setPaused(p);
    EXPECT_TRUE(state_.blockedNote().startsWith("Outlook stopped saving at 1,234 messages"));
    EXPECT_FALSE(state_.reasonText().isEmpty());
}

TEST_F(ExportPausedStateTest, TheDiscardAsksFirstAndOnlyYesForgetsThePause) {
    platform::AlertsDouble alerts;
    model_->setStep(Step::exportPaused);
    model_->exportRun()->setPaused(pause("cancel", 42));

    // Scripted answers are button indexes: 0 gives up, 1 is Cancel, and -1 stands for an alert
    // closed without a button. Both 1 and -1 must keep the pause.
    alerts.script.push_back({1, {}}); // Cancel
    state_.confirmDiscard();
    ASSERT_EQ(alerts.shown.size(), 1);
    // A reference into the list of shown alerts, read only before the next confirmDiscard() adds
    // to that list and may move its elements.
    const platform::Alert& asked = alerts.shown.first();
    EXPECT_EQ(asked.title, "Give up and delete");
    EXPECT_EQ(asked.text, "Delete the temporary copy of the export in progress (42 saved "
                          "messages)? The messages in Outlook are not touched.");
    EXPECT_EQ(asked.buttons, (QStringList{"Give up and delete", "Cancel"}));
    EXPECT_TRUE(model_->exportRun()->paused().has_value());
    EXPECT_EQ(model_->step(), Step::exportPaused);

    alerts.script.push_back({-1, {}}); // closed without an answer
    state_.confirmDiscard();
    EXPECT_TRUE(model_->exportRun()->paused().has_value());

    // Only this answer clears the pause and leads home. The clean-up it starts runs on another
    // thread, which TearDown waits for.
    alerts.script.push_back({0, {}});
    state_.confirmDiscard();
    EXPECT_FALSE(model_->exportRun()->paused().has_value());
    EXPECT_EQ(model_->step(), Step::home);
}

TEST_F(ExportPausedStateTest, WhileAContinuationIsPreparedNothingElseCanStart) {
    platform::AlertsDouble alerts;
    model_->setStep(Step::exportPaused);
    model_->exportRun()->setPaused(pause("cancel"));
    EXPECT_EQ(state_.continueTitle(), "Continue the export");
    EXPECT_FALSE(state_.resuming());

    // From here on all three ways out have to do nothing: no alert appears, the step stays and the
    // pause is kept. The title changes to "…" as the visible sign of it.
    model_->exportRun()->setResuming(true);
    EXPECT_EQ(state_.continueTitle(), "…");
    EXPECT_TRUE(state_.resuming());
    state_.confirmDiscard();
    state_.finishNow();
    state_.continueExport();
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_EQ(model_->step(), Step::exportPaused);
    EXPECT_TRUE(model_->exportRun()->paused().has_value());
}

} // namespace
