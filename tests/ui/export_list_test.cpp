/*
 * Tests ExportList, the item model behind the list of past exports, straight from C++ without QML.
 * Each test writes export records, states, notes or progress into the exports part of a Model and
 * reads back the rows, chips and texts the list derives from them. Actions started through the
 * list end in recording operations, which add one string per call to calls_, so a test can tell
 * which action ran and on which folder. Row 0 is the last export when it is shown, and the earlier
 * exports follow in the order they were set.
 */
#include "model/Fmt.h"
#include "model/Model.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/VolumesDouble.h"
#include "tests/model/RecordingExportOps.h"
#include "tests/support/TestHome.h"
#include "ui/exports/ExportList.h"
#include "ui/pro/ProExportPanelState.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

using Kind = ExportState::Kind;

// The root goes in exactly as given: whether it ends in "/" matters to the tests, since states,
// progress and notes of earlier exports are keyed by that text.
ExportInfo exportInfo(const QString& at, int count, const QString& root,
                      const QStringList& accounts = {}) {
    return {at, count, "Documents", root, true, accounts};
}

// Couples one list to one model and to the recorder. Nothing is exported at the start, so a test
// that needs rows sets them itself or calls threeExports().
class ExportListTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        list_.setOps(recordingOps(calls_));
        list_.setModel(&model_);
    }
    // Two earlier exports under a last export recorded without its final "/".
    void threeExports() {
        // The count of 1 is what lets LastExportLineRules see the singular "1 message". The
        // resulting rows are 0 for Last, 1 for B and 2 for C.
        model_.exports()->setLastExport(exportInfo("2026-03-10 09:00", 1, "/x/Last"));
        model_.exports()->setEarlierExports({exportInfo("2026-03-05 09:00", 20, "/x/B/"),
                                             exportInfo("2026-03-01 09:00", 30, "/x/C/")});
    }

    // The order of these members matters: list_ is given calls_ and model_, so it is declared
    // after them and destroyed before them.
    QStringList calls_;
    Model model_;
    ExportList list_;
    // Follows the signals of list_ during every test and aborts the run when they contradict the
    // rows, for example when a row appears without an insertion being announced. It takes the
    // address of list_, so it stays below it.
    QAbstractItemModelTester tester_{&list_, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(ExportListTest, TheLastExportIsTheCardByItsNormalisedFolder) {
    threeExports();
    ASSERT_EQ(list_.rowCount(), 3);
    EXPECT_TRUE(list_.entry(0).card);
    EXPECT_FALSE(list_.entry(1).card);
    EXPECT_FALSE(list_.entry(2).card);
    // "/x/Last/" matches the recorded "/x/Last" because the final "/" is evened out first.
    // "/x/Las/" is a mere beginning of that path and must not match.
    EXPECT_TRUE(ExportList::isLast(model_, exportInfo("", 0, "/x/Last/")));
    EXPECT_FALSE(ExportList::isLast(model_, exportInfo("", 0, "/x/Las/")));
    EXPECT_EQ(list_.data(list_.index(1), ExportList::RootRole).toString(), "/x/B/");
    // An earlier export only matches a recorded last export.
    model_.exports()->setLastExport({});
    // Both roots are empty here and would compare equal as text, yet the answer has to be no.
    EXPECT_FALSE(ExportList::isLast(model_, exportInfo("", 0, "")));
}

// The pro side panel names the export's accounts as every screen names them.
TEST_F(ExportListTest, TheSidePanelNamesTheLocalAccount) {
    model_.exports()->setLastExport(
        exportInfo("2026-03-10 09:00", 3, "/x/Last/", {"Work", "Pe acest Mac"}));
    // No row is chosen by hand: giving the panel its list is enough to land on row 0.
    ProExportPanelState panel;
    panel.setList(&list_);
    ASSERT_EQ(panel.row(), 0);
    EXPECT_EQ(panel.accounts(), "Work, On this Mac");
}

TEST_F(ExportListTest, LastExportLineRules) {
    // Without an export the line is the same in all three modes. Once there is one, only the
    // standard mode empties it, as the end of this test shows.
    for (AppMode mode : {AppMode::standard, AppMode::advanced, AppMode::pro}) {
        model_.setMode(mode);
        EXPECT_EQ(list_.lastLine(), "No export yet");
    }
    threeExports();
    EXPECT_EQ(list_.lastLine(), "Last export: " + Fmt::when("2026-03-10 09:00") + " · 1 message");
    model_.exports()->setLastExport(exportInfo("2026-03-10 09:00", 1234, "/x/Last"));
    EXPECT_EQ(list_.lastLine(),
              "Last export: " + Fmt::when("2026-03-10 09:00") + " · 1,234 messages");
    model_.setMode(AppMode::standard);
    EXPECT_EQ(list_.lastLine(), "");
}

TEST_F(ExportListTest, TheCheckingCardShowsItsProgressAndCancelAndHidesTheNote) {
    threeExports();
    model_.setMode(AppMode::advanced);
    // The note stays in the model throughout. Under ok the card shows it, and under checking the
    // same note reads as empty.
    model_.exports()->setVerifyNote("3 files are only online");
    model_.exports()->setExportState(ExportState::of(Kind::ok));
    EXPECT_EQ(list_.entry(0).note, "3 files are only online");
    EXPECT_FALSE(list_.entry(0).checking);

    model_.exports()->setExportState(ExportState::of(Kind::checking));
    model_.exports()->setVerifyProgress(0.4);
    const ExportList::Entry& card = list_.entry(0);
    EXPECT_TRUE(card.checking);
    EXPECT_DOUBLE_EQ(card.progress, 0.4);
    EXPECT_EQ(card.note, "");
    EXPECT_EQ(card.chips.keys, (QStringList{"exp.openFolder", "ar.open", "nav.cancel"}));
    EXPECT_FALSE(card.chips.more);
    // On the card a cancel is recorded as cancelLast without a folder. On an earlier row it is
    // recorded with the root, as RowsChangeInPlace shows.
    list_.run("nav.cancel", 0);
    EXPECT_EQ(calls_, QStringList{"cancelLast"});
}

TEST_F(ExportListTest, QuietStatesInTheStandardMode) {
    threeExports();
    model_.exports()->setExportCheckedAt("2026-03-10 09:30");
    model_.exports()->setExportState(ExportState::of(Kind::ok));
    model_.setMode(AppMode::standard);
    EXPECT_EQ(list_.entry(0).hint, "");
    EXPECT_FALSE(list_.entry(0).showDest);
    model_.setMode(AppMode::advanced);
    EXPECT_TRUE(list_.entry(0).hint.startsWith("Present at the last check"));
    EXPECT_TRUE(list_.entry(0).showDest);
    // A row shows its hint and destination in every mode, and never the time of a check.
    model_.setMode(AppMode::standard);
    // The map key has to be the root of the export as recorded, final "/" included, for the state
    // to reach row 1.
    model_.exports()->setEarlierStates({{"/x/B/", ExportState::of(Kind::missing)}});
    EXPECT_FALSE(list_.entry(1).hint.isEmpty());
    EXPECT_TRUE(list_.entry(1).showDest);
    EXPECT_TRUE(list_.entry(1).chips.keys.isEmpty());
}

TEST_F(ExportListTest, RowsChangeInPlace) {
    threeExports();
    QSignalSpy changed(&list_, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&list_, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&list_, &QAbstractItemModel::modelReset);

    // C is the third row, so exactly one change is expected, and it has to name row 2 rather than
    // the whole list.
    model_.exports()->setEarlierStates({{"/x/C/", ExportState::of(Kind::ok)}});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(list_.entry(2).chips.keys.first(), "exp.openFolder");

    // No checking state is set for C, which is still ok: an entry in the progress map alone turns
    // the row into a checking one and hides its note.
    model_.exports()->setEarlierVerify({{"/x/C/", 0.25}});
    model_.exports()->setEarlierNote({{"/x/C/", "old note"}});
    EXPECT_TRUE(list_.entry(2).checking);
    EXPECT_EQ(list_.entry(2).note, "");
    EXPECT_TRUE(list_.entry(2).chips.keys.contains("nav.cancel"));
    list_.run("nav.cancel", 2);
    EXPECT_EQ(calls_, QStringList{"cancelEarlier /x/C/"});

    model_.exports()->setEarlierExports({exportInfo("2026-03-07 09:00", 5, "/x/New/"),
                                         exportInfo("2026-03-05 09:00", 20, "/x/B/"),
                                         exportInfo("2026-03-01 09:00", 30, "/x/C/")});
    // New goes in above B and C, so the rows become Last, New, B, C: a single insertion whose
    // first row, the signal's second argument, is 1, while C moves from 2 to 3.
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(list_.entry(3).e.root, "/x/C/");
    EXPECT_TRUE(list_.entry(3).checking); // its values followed it
    // A reset would make attached views rebuild all their rows, so a changed list of exports must
    // arrive as an insertion.
    EXPECT_TRUE(reset.isEmpty());
}

TEST_F(ExportListTest, AccountsAndTheChoiceOfOne) {
    model_.exports()->setLastExport(exportInfo("2026-03-10 09:00", 1, "/x/Last/", {"Work"}));
    model_.exports()->setEarlierExports({exportInfo("2026-03-05 09:00", 2, "/x/B/", {"Work"})});
    EXPECT_EQ(list_.accounts(), QStringList{"Work"});
    model_.exports()->setEarlierExports({exportInfo("2026-03-05 09:00", 2, "/x/B/", {"Home"}),
                                         exportInfo("2026-03-01 09:00", 3, "/x/C/")});
    // The last export's account comes first and then those of the earlier ones. Sorted by name,
    // Home would lead. With nothing chosen yet, the first account is the one shown.
    EXPECT_EQ(list_.accounts(), (QStringList{"Work", "Home"}));
    EXPECT_EQ(list_.shownAccount(), "Work");
    EXPECT_EQ(list_.rowCount(), 2); // the last export and the one without accounts

    QSignalSpy page(&list_, &ExportList::pageChanged);
    list_.chooseAccount("Home");
    EXPECT_EQ(model_.exports()->exportAcc(), "Home");
    EXPECT_EQ(list_.shownAccount(), "Home");
    EXPECT_FALSE(page.isEmpty());
    // Under Home the rows are B and the export without accounts. The last export belongs to Work
    // and drops out, so row 0 is an ordinary row and not the card.
    ASSERT_EQ(list_.rowCount(), 2);
    EXPECT_EQ(list_.entry(0).e.root, "/x/B/");
    EXPECT_FALSE(list_.entry(0).card);
}

TEST_F(ExportListTest, TheMenuActsOnlyWhereItIsShown) {
    threeExports();
    model_.setMode(AppMode::advanced);
    model_.exports()->setExportState(ExportState::of(Kind::ok));
    model_.exports()->setEarlierStates({{"/x/B/", ExportState::of(Kind::ok)}});
    EXPECT_TRUE(list_.entry(0).chips.more);
    EXPECT_TRUE(list_.entry(1).chips.more);
    EXPECT_FALSE(list_.entry(2).chips.more); // not checked: unknown, no buttons
    // Of the four calls two are recorded: row 2 has no menu and row 7 does not exist, so both are
    // ignored. The card passes its root as recorded, without a final "/".
    list_.move(1);
    list_.remove(0);
    list_.move(2);
    list_.remove(7);
    EXPECT_EQ(calls_, (QStringList{"move /x/B/", "remove /x/Last"}));

    model_.exports()->setExportAdminBusy(QString("Moving “B”…"));
    EXPECT_EQ(list_.busyText(), "Moving “B”…");
    model_.exports()->setExportAdminBusy(std::nullopt);
    EXPECT_EQ(list_.busyText(), "");
}

TEST_F(ExportListTest, TheNetworkShareOfAnUnreachableExportIsNamedOnceLookedUp) {
    const QString media = testing_support::baseDir() + "/media";
    // The doubles are set up before the export is marked unavailable, so that the lookup this
    // starts finds the mounted NAS folder.
    platform::MountedVolumesDouble mounts({media});
    platform::VolumesDouble volumes;
    volumes.mount(media + "/NAS");
    mounts.setFacts(media + "/NAS", {false, false});
    threeExports();
    const QString root = media + "/NAS/E/";
    model_.exports()->setEarlierExports({exportInfo("2026-03-05 09:00", 20, root)});
    model_.exports()->setEarlierStates({{root, ExportState::of(Kind::unavailable)}});
    // The place is looked up off the main thread; until then the generic text stands.
    EXPECT_EQ(list_.entry(1).lines.main, "20 messages · The location is not connected");
    // The wait keeps the event loop running, which the result from the other thread needs to reach
    // the list. It gives up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return list_.entry(1).lines.main.endsWith("The network location is not connected"); },
        5000));
    EXPECT_TRUE(list_.entry(1).hint.contains("“NAS”"));
}

// run() goes by the chips the entry has at that moment, not by the key alone: the same "ex.choose"
// relocates on the missing card and does nothing on row 1.
TEST_F(ExportListTest, OnlyTheDrawnChipsRun) {
    threeExports();
    model_.exports()->setExportState(ExportState::of(Kind::missing));
    list_.run("exp.openFolder", 0); // not offered for a missing folder
    list_.run("ex.choose", 0);
    list_.run("ex.choose", 1); // a row has no such chip
    EXPECT_EQ(calls_, QStringList{"relocate"});
}

} // namespace
