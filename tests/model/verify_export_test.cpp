// Verifying the last export and earlier ones on request, and the last export's one-line note.
#include "foundation/State.h"
#include "platform/VolumeFactsDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/export/ExportFolder.h"
#include "tests/model/StatusFixture.h"

#include <QSignalSpy>

namespace {

using Kind = ExportState::Kind;

// Each test records an export whose files really exist, starts a check and waits for its verdict.
// State holds what a check stores, while the volumes double can hold a check still so that a test
// can act in the middle of it.
class VerifyExport : public StatusTest {
protected:
    // A last export of `n` whole messages, recorded with or without problems.
    ExportInfo lastOf(Model& model, int n, bool ok, const QString& name = "last") {
        const ExportInfo e{"2026-03-10 10:00", n, "Documents", folderOf(name, n), ok, {}};
        model.exports()->setLastExport(e);
        return e;
    }
    // Writes a folder of `n` messages and returns its root. Tests append "A/Inbox/1.eml" straight
    // to that root, so it has to end in a slash.
    static QString folderOf(const QString& name, int n) {
        return export_folder::write(testing_support::baseDir() + "/exports/" + name + "/", n);
    }
    // Waits for the state to leave `checking`, whatever the verdict; false means that the wait ran
    // out. It must follow verifyExportNow(), since with no check running it is true at once.
    static bool checked(Model& model) {
        return waitFor([&] { return model.exports()->exportState().kind != Kind::checking; });
    }

    // As fixture members, both doubles exist before a test builds its Model and outlive it.
    platform::VolumeFactsDouble facts;
    platform::VolumesDouble volumes; // a check waits at its export's root while that hangs
};

TEST_F(VerifyExport, NoLastExportChangesNothing) {
    Model model;
    QSignalSpy spy(&model, &Model::changed);
    model.exports()->verifyExportNow();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(model.exports()->exportState().kind, Kind::none);
}

TEST_F(VerifyExport, AProblemsMarkIsLiftedOnlyWithNoStoredEngineErrors) {
    // The stored text has to read as the number zero: "+0" does, while an empty text and "zero"
    // are no numbers and keep the mark just as "2" does.
    const struct {
        const char* stored;
        bool lifted;
    } cases[] = {{"0", true}, {"+0", true}, {"2", false}, {"", false}, {"zero", false}};
    for (const auto& c : cases) {
        Model model;
        lastOf(model, 3, false);
        State::set("lastExportEngineErrors", c.stored);
        // Starts at "0" so that a mark left alone reads "0" at the end and not an empty text.
        State::set("lastExportOk", "0");
        model.exports()->verifyExportNow();
        EXPECT_EQ(model.exports()->exportState().kind, Kind::checking);
        ASSERT_TRUE(checked(model));
        // The files are whole in all five cases, so the verdict is ok each time; only the problems
        // mark depends on the stored errors.
        EXPECT_EQ(model.exports()->exportState().kind, Kind::ok) << c.stored;
        EXPECT_EQ(model.exports()->verifyProgress(), 1.0);
        EXPECT_EQ(model.exports()->exportCheckedAt(), "2026-03-14 09:30");
        EXPECT_EQ(State::get("exportCheckedAt"), "2026-03-14 09:30");
        EXPECT_EQ(model.exports()->lastExport().ok, c.lifted) << c.stored;
        EXPECT_EQ(State::get("lastExportOk"), c.lifted ? "1" : "0") << c.stored;
    }
}

TEST_F(VerifyExport, AnExportRecordedOkIsNeverRechecked) {
    Model model;
    lastOf(model, 2, true);
    // A recheck of this clean export would store the mark.
    State::set("lastExportEngineErrors", "0");
    model.exports()->verifyExportNow();
    ASSERT_TRUE(checked(model));
    EXPECT_EQ(model.exports()->exportState().kind, Kind::ok);
    EXPECT_TRUE(model.exports()->lastExport().ok);
    // Nothing in this test sets the key, so an empty value shows that the check did not write it.
    EXPECT_EQ(State::get("lastExportOk"), "");
}

TEST_F(VerifyExport, AResultIsDroppedWhenTheLastExportChangedMeanwhile) {
    Model model;
    lastOf(model, 3, false);
    State::set("lastExportEngineErrors", "0");
    State::set("lastExportOk", "0");
    model.exports()->verifyExportNow();
    // A new export is recorded while the whole one is checked: it lacks a message.
    const ExportInfo next = lastOf(model, 3, false, "next");
    // Two of the three messages remain, which lets the new export's state be told from the old
    // one's: the old folder is whole and would give ok.
    QFile::remove(next.root + "A/Inbox/1.eml");
    ASSERT_TRUE(checked(model));
    ASSERT_TRUE(waitFor(
        [&] { return model.exports()->exportState() == ExportState::partial(2, 3, false); }));
    EXPECT_FALSE(model.exports()->lastExport().ok);
    EXPECT_EQ(model.exports()->lastExport().root, next.root);
    // The old result would have lifted the mark and stored a check time, as its folder is whole
    // and the engine errors are zero. Both values stay as they were.
    EXPECT_EQ(State::get("lastExportOk"), "0");
    EXPECT_EQ(State::get("exportCheckedAt"), "");
}

TEST_F(VerifyExport, APartialOutcomeKeepsTheCheckTime) {
    Model model;
    const ExportInfo e = lastOf(model, 3, false);
    // An earlier check time, which only a check that ends ok may replace.
    model.exports()->setExportCheckedAt("2026-01-01 08:00");
    QFile::remove(e.root + "A/Inbox/1.eml");
    model.exports()->verifyExportNow();
    ASSERT_TRUE(checked(model));
    // Three recorded less one removed leaves 2 of 3; the last argument is false because the
    // manifest is still there.
    EXPECT_EQ(model.exports()->exportState(), ExportState::partial(2, 3, false));
    EXPECT_EQ(model.exports()->exportCheckedAt(), "2026-01-01 08:00");
    EXPECT_EQ(model.exports()->exportNote(), "1 of 3 messages are missing");
}

TEST_F(VerifyExport, OnlineOnlyFilesGiveANote) {
    Model model;
    const ExportInfo e = lastOf(model, 5, true);
    // Three of the five files are marked as not downloaded. They count as present, so the verdict
    // stays ok and only the note tells of them.
    for (int i : {0, 2, 4})
        facts.markDataless(e.root + QString("A/Inbox/%1.eml").arg(i));
    model.exports()->verifyExportNow();
    ASSERT_TRUE(checked(model));
    EXPECT_EQ(model.exports()->exportState().kind, Kind::ok);
    EXPECT_EQ(model.exports()->verifyNote(),
              "3 online-only files were not read (they are not downloaded).");
}

TEST_F(VerifyExport, ASecondPressAndCancelRestoreThePreviousState) {
    Model model;
    const ExportInfo e = lastOf(model, 3, false);
    // The folder is whole, so a check that ran to its end would give ok. Seeing partial(1, 3)
    // again therefore proves that the state was restored.
    model.exports()->setExportState(ExportState::partial(1, 3, false));
    State::set("lastExportEngineErrors", "0");
    QSignalSpy attention(model.health(), &HealthFlow::attentionChanged);
    // Holds the check at the export's root, so that the second press and the cancel both meet a
    // running check. The release comes after the cancel, or the check could finish first.
    volumes.hangExactly(e.root);
    model.exports()->verifyExportNow();
    model.exports()->verifyExportNow(); // runs already: nothing more
    model.exports()->cancelVerify();
    volumes.release();
    ASSERT_TRUE(checked(model));
    EXPECT_EQ(model.exports()->exportState(), ExportState::partial(1, 3, false));
    EXPECT_EQ(model.exports()->exportCheckedAt(), "");
    EXPECT_EQ(model.exports()->verifyNote(), "");
    EXPECT_FALSE(model.exports()->lastExport().ok);
    EXPECT_EQ(model.exports()->verifyProgress(), 0.0); // stopped before its first file
    EXPECT_GE(attention.count(), 1);                   // rebuilt after the check
    ASSERT_FALSE(model.health()->attention().isEmpty());
    EXPECT_EQ(model.health()->attention().last().id, "expPartial");

    // The next check starts with the flag cleared and runs to its end.
    model.exports()->verifyExportNow();
    ASSERT_TRUE(checked(model));
    EXPECT_EQ(model.exports()->exportState().kind, Kind::ok);
    EXPECT_TRUE(model.exports()->lastExport().ok);
}

TEST_F(VerifyExport, AFullCheckShowsThatItRunsAndThenItsVerdict) {
    const struct {
        bool whole;
        QString toast;
    } cases[] = {{true, "Last export · verified today 09:30"},
                 {false, "Last export · 1 of 3 messages are missing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast.toStdString());
        Model model;
        const ExportInfo e = lastOf(model, 3, true);
        if (!c.whole) QFile::remove(e.root + "A/Inbox/1.eml");
        // Without the hang the check might end before the attention list is read.
        volumes.hangExactly(e.root);
        model.exports()->verifyExportNow();
        // Whatever screen it was started from, the attention list says that it runs.
        ASSERT_FALSE(model.health()->attention().isEmpty());
        EXPECT_EQ(model.health()->attention().last().id, "expChecking");
        EXPECT_EQ(model.health()->attention().last().text, "Checking SHA-256 checksums…");
        // The toast carries the verdict, so there is none while the check runs.
        EXPECT_EQ(model.toast(), std::nullopt);
        volumes.release();
        ASSERT_TRUE(checked(model));
        EXPECT_EQ(model.toast(), c.toast);
        for (const Attn& a : model.health()->attention())
            EXPECT_NE(a.id, "expChecking");
    }
}

TEST_F(VerifyExport, ACancelledCheckHasNoVerdict) {
    Model model;
    const ExportInfo e = lastOf(model, 3, true);
    volumes.hangExactly(e.root);
    model.exports()->verifyExportNow();
    model.exports()->cancelVerify();
    volumes.release();
    ASSERT_TRUE(checked(model));
    // The state leaves `checking` after a cancel too, but without the toast that a finished check
    // shows.
    EXPECT_EQ(model.toast(), std::nullopt);
}

TEST_F(VerifyExport, EarlierExportsOneAtATimeAndNeverBesideTheLastOne) {
    Model model;
    lastOf(model, 2, true);
    const ExportInfo a{"2025-01-01 10:00", 2, "Documents", folderOf("a", 2), true, {}};
    const ExportInfo b{"2025-02-01 10:00", 2, "Documents", folderOf("b", 2), true, {}};

    model.exports()->verifyEarlier(a);
    model.exports()->verifyEarlier(b); // another earlier check runs: refused
    // Running earlier checks are keyed by the export's root, so the refused one leaves no entry.
    EXPECT_EQ(model.exports()->earlierVerify().keys(), QStringList{a.root});
    model.exports()->verifyExportNow(); // the last export's check may start beside it
    EXPECT_EQ(model.exports()->exportState().kind, Kind::checking);
    ASSERT_TRUE(waitFor([&] { return model.exports()->earlierVerify().isEmpty(); }));
    EXPECT_EQ(model.exports()->earlierStates().value(a.root).kind, Kind::ok);

    ASSERT_TRUE(checked(model));
    // Set by hand with no check behind it: the refusal goes by the state alone, and the test needs
    // no timing.
    model.exports()->setExportState(ExportState::of(Kind::checking));
    model.exports()->verifyEarlier(b); // the last export's check runs: refused
    EXPECT_TRUE(model.exports()->earlierVerify().isEmpty());
}

TEST_F(VerifyExport, CancellingAnEarlierCheckKeepsItsStateAndNote) {
    Model model;
    const ExportInfo a{"2025-01-01 10:00", 2, "Documents", folderOf("a", 2), true, {}};
    // The folder exists and is whole, so a finished check would replace `missing` with ok.
    model.exports()->setEarlierStates({{a.root, ExportState::of(Kind::missing)}});
    model.exports()->setEarlierNote({{a.root, "old note"}});
    model.exports()->cancelEarlierVerify(a); // nothing runs: nothing happens
    volumes.hangExactly(a.root);
    model.exports()->verifyEarlier(a);
    // The old note goes as soon as the check starts, and cancelling does not bring it back.
    EXPECT_EQ(model.exports()->earlierNote().value(a.root), "");
    model.exports()->cancelEarlierVerify(a);
    volumes.release();
    ASSERT_TRUE(waitFor([&] { return model.exports()->earlierVerify().isEmpty(); }));
    EXPECT_EQ(model.exports()->earlierStates().value(a.root).kind, Kind::missing);
    EXPECT_EQ(model.exports()->earlierNote().value(a.root), "");
    // The stored check time belongs to the last export; an earlier one's check leaves it alone.
    EXPECT_EQ(State::get("exportCheckedAt"), "");
}

TEST_F(VerifyExport, TheExportNoteForEveryState) {
    Model model;
    model.exports()->setLastExport({"2026-03-10 10:00", 100, "Documents", "/x/", true, {}});
    // An ok state without a check time falls back to the export's own date. A missing manifest
    // decides the text before any counts. Otherwise the note gives total less found: 100 - 95 = 5,
    // while 120 found of 100 would be -20 and is held at 0.
    const struct {
        ExportState state;
        const char* checkedAt;
        QString text;
    } cases[] = {
        {ExportState::of(Kind::none), "", "no export yet"},
        {ExportState::of(Kind::unknown), "", "not checked"},
        {ExportState::of(Kind::checking), "", "checking…"},
        {ExportState::of(Kind::ok), "2026-03-14 08:15",
         "verified " + model.whenText("2026-03-14 08:15")},
        {ExportState::of(Kind::ok), "", "verified " + model.whenText("2026-03-10 10:00")},
        {ExportState::of(Kind::unavailable), "", "location unavailable"},
        {ExportState::of(Kind::missing), "", "the folder no longer exists"},
        {ExportState::of(Kind::ignored), "", "tracking is off"},
        {ExportState::partial(0, 0, true), "", "MANIFEST.csv is missing"},
        {ExportState::partial(95, 100, false), "", "5 of 100 messages are missing"},
        {ExportState::partial(120, 100, false), "", "0 of 100 messages are missing"},
    };
    for (const auto& c : cases) {
        // State and check time are both set in each round, so nothing carries over from the case
        // before.
        model.exports()->setExportState(c.state);
        model.exports()->setExportCheckedAt(c.checkedAt);
        EXPECT_EQ(model.exports()->exportNote(), c.text) << c.text.toStdString();
    }
    // The table builds its expected texts with whenText() itself, so its wording is pinned here
    // once.
    EXPECT_EQ(model.whenText("2026-03-14 08:15"), "today 08:15");
}

} // namespace
