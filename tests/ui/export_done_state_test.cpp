// What the export done screen says for each outcome of an export, and what its buttons do.
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/TestHome.h"
#include "ui/exportrun/ExportDoneState.h"
#include "ui/kit/Tone.h"

namespace {

// Puts hand-made results into a real model and reads the wording back from the state object, so no
// QML scene is needed.
class ExportDoneStateTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Created here so that the base SetUp() has already run; a plain member would be
        // constructed earlier, together with the fixture.
        model_ = std::make_unique<Model>();
        state_.setModel(model_.get());
    }
    // Returns the one shared state_ and not a snapshot: a reference kept from an earlier call
    // reports the newer result after the next call.
    const ExportDoneState& show(const ExportResult& r) {
        model_->exportRun()->setExportResult(r);
        return state_;
    }

    // Must stay declared before state_. Members are destroyed in reverse order, so the state goes
    // first, while the model it was given still exists.
    std::unique_ptr<Model> model_;
    ExportDoneState state_;
};

// Sets just the two fields that nearly every case varies; the rest keep the defaults of
// ExportResult until a test changes them.
ExportResult result(bool ok, int files) {
    ExportResult r;
    r.ok = ok;
    r.files = files;
    return r;
}

TEST_F(ExportDoneStateTest, TheVerdictFollowsFailureAndBothChecks) {
    struct Case {
        ExportResult r;
        int tone;
        QString symbol, title, count, problems;
        QStringList bullets;
        bool copyNote;
    };
    // The errorKey is what makes this an error: the 40 files are then not counted on screen and
    // the copy note is off. The same ok = false without a key is only a warning.
    ExportResult failed = result(false, 40);
    failed.errorKey = "exp.nothing";
    // Both kinds of problem are set, so each must give its own bullet. The numbers also pin the
    // formatting: the message count is grouped as "12,345", the bullets are not.
    ExportResult problems = result(false, 12345);
    problems.engineErrors = 1234;
    problems.invalid = 2345;
    const QString problemsLine =
        "Exported, but with problems. Check the details. (error code: DV-304)";
    // The rows also fix the edges: one file reads "1 message", zero files still count as success
    // but drop the copy note, and a failed result without counted problems keeps the warning line
    // with no bullets.
    const Case cases[]{
        {result(true, 1),
         Tone::Ok,
         "checkmark",
         "Export finished",
         "1 message · ✓ Verified twice",
         "",
         {},
         true},
        {result(true, 0),
         Tone::Ok,
         "checkmark",
         "Export finished",
         "0 messages · ✓ Verified twice",
         "",
         {},
         false},
        {problems,
         Tone::Warn,
         "exclamationmark",
         "Export finished",
         "12,345 messages",
         problemsLine,
         {"• 1234 messages could not be exported", "• 2345 invalid files"},
         true},
        {result(false, 3),
         Tone::Warn,
         "exclamationmark",
         "Export finished",
         "3 messages",
         problemsLine,
         {},
         true},
        {failed,
         Tone::Err,
         "xmark",
         "No message was exported. (error code: DV-302)",
         "",
         "",
         {},
         false},
    };
    for (const Case& c : cases) {
        // Four rows share the title "Export finished", so the count line is needed to tell which
        // one failed.
        SCOPED_TRACE(c.title.toStdString() + " " + c.count.toStdString());
        const ExportDoneState& s = show(c.r);
        EXPECT_EQ(s.tone(), c.tone);
        EXPECT_EQ(s.symbol(), c.symbol);
        EXPECT_EQ(s.title(), c.title);
        EXPECT_EQ(s.countLine(), c.count);
        EXPECT_EQ(s.problemsLine(), c.problems);
        EXPECT_EQ(s.bullets(), c.bullets);
        EXPECT_EQ(s.copyNote(), c.copyNote);
    }
}

TEST_F(ExportDoneStateTest, ACopyFailureNamesItsDetailAndKeepsTheTemporaryCopy) {
    ExportResult r = result(false, 7);
    r.errorKey = "exp.copyFailed";
    // This text must turn up in the brackets of the title.
    r.detail = "POSIX 28";
    r.keptPath = "/tmp/staging/Dovane-Export_2026-03-14_0930";
    // With no destination there is nothing to open, so the destination line, the archive row and
    // the folder button all go away.
    r.dest = "";
    const ExportDoneState& s = show(r);
    EXPECT_EQ(s.tone(), Tone::Err);
    EXPECT_EQ(s.title(), "Copying to the destination failed (POSIX 28). The destination refused a "
                         "file or the connection dropped. The temporary copy was kept here: "
                         "(error code: DV-316)");
    EXPECT_EQ(s.keptLine(), r.keptPath); // as stored, not shortened
    // Seven files were exported, but as with other errors the count is left out.
    EXPECT_EQ(s.countLine(), "");
    EXPECT_FALSE(s.copyNote());
    EXPECT_EQ(s.destLine(), "");
    EXPECT_FALSE(s.archiveRow());
    EXPECT_FALSE(s.showsFolder()); // "Done" alone
}

TEST_F(ExportDoneStateTest, EarlyEndsUnaccountedAndPartlyDownloadedMessages) {
    struct Case {
        int abortCode, scopeTotal;
        QString line;
        bool error;
    };
    // An abort code of 0 gives no line, even though 5,000 of 7,000 looks incomplete. Code -9000 is
    // an early finish by the user and no error; an unknown total of 0 is written as "?". The other
    // code, -1712, is an error and appears in the text.
    const Case cases[]{
        {0, 7000, "", false},
        {-9000, 0,
         "You finished the export before all messages were saved: it holds 5,000 of ?. The rest "
         "is not included; you can start another export for what is missing.",
         false},
        {-9000, 7000,
         "You finished the export before all messages were saved: it holds 5,000 of 7,000. The "
         "rest is not included; you can start another export for what is missing.",
         false},
        {-1712, 7000,
         "Outlook refused to save messages 25 times in a row (error -1712), so I stopped the "
         "export. What was saved so far is verified and kept, but the export is INCOMPLETE. Quit "
         "and reopen Outlook, then export what is missing again. (error code: DV-309)",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abortCode);
        // The result is ok in each row, so earlyIsError() can only follow from the abort code. The
        // 5000 files supply the "5,000" in the expected lines.
        ExportResult r = result(true, 5000);
        r.abortCode = c.abortCode;
        r.scopeTotal = c.scopeTotal;
        const ExportDoneState& s = show(r);
        EXPECT_EQ(s.earlyLine(), c.line);
        EXPECT_EQ(s.earlyIsError(), c.error);
    }

    // A failed export still says how it ended and what is missing, but shows no count.
    ExportResult r = result(false, 10);
    r.errorKey = "exp.failed";
    r.unaccounted = 1500;
    r.partialDownloads = 2;
    r.abortCode = -9000;
    const ExportDoneState& s = show(r);
    EXPECT_TRUE(s.unaccountedLine().startsWith("1,500 messages in Outlook"));
    EXPECT_TRUE(s.unaccountedLine().endsWith(" (error code: DV-310)"));
    EXPECT_TRUE(s.partialLine().startsWith("2 messages are not fully downloaded"));
    // Unlike the unaccounted messages, partial downloads are reported without an error code.
    EXPECT_FALSE(s.partialLine().contains("DV-"));
    EXPECT_FALSE(s.earlyLine().isEmpty());
    EXPECT_EQ(s.countLine(), "");
}

TEST_F(ExportDoneStateTest, TheDestinationLineAndButtonsFollowTheExportFolder) {
    platform::WorkspaceDouble workspace;
    const QString home = testing_support::baseDir() + "/home";
    platform::HomeFolderDouble homeFolder(home);
    // Starts with no files, so the missing archive row is due to the count alone; the destination
    // is already set.
    ExportResult r = result(true, 0);
    // The folder lies under the substituted home folder, which is why the line shown below can
    // begin with "~".
    r.dest = home + "/Documents/Dovane Exports/Dovane-Export_2026-03-14_0930";
    const ExportDoneState& s = show(r);
    EXPECT_EQ(s.destLine(), "~/Documents/Dovane Exports/Dovane-Export_2026-03-14_0930");
    EXPECT_TRUE(s.showsFolder());
    EXPECT_FALSE(s.archiveRow()); // nothing in it to browse
    state_.showFolder();
    // The workspace must get the full path and not the form shortened for display. The double
    // records the request, so the test can compare it.
    EXPECT_EQ(workspace.revealed, QList<QStringList>{{r.dest}});

    r.files = 3;
    EXPECT_TRUE(show(r).archiveRow());
    // Moves the model to the done step first, so that the check for home proves done() changed it.
    model_->setStep(Step::exportDone);
    state_.done();
    EXPECT_EQ(model_->step(), Step::home);
}

TEST_F(ExportDoneStateTest, AnExportLeftOutOfTheHistorySaysSo) {
    ExportResult r = result(true, 4);
    EXPECT_EQ(show(r).historyLine(), "");
    r.notInHistory = true;
    EXPECT_TRUE(show(r).historyLine().startsWith(
        "The export is complete, but Dovane could not write it into its history"));
    // Shown again with the flag still set: it adds the history line but takes nothing from the
    // verdict, so the count stays verified.
    EXPECT_EQ(show(r).countLine(), "4 messages · ✓ Verified twice") << "still complete";
}

} // namespace
