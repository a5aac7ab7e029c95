/*
 * Checks which buttons an export gets and what each of them runs. The keys follow from the export
 * state, the mode and, for a row, a running check; a key whose operation is empty is not offered.
 * The table tests compare the offered keys, and the run tests hand keys back and read the calls
 * that recording operations append to a list. The tests at the end use files on disk, where the
 * results arrive later and have to be waited for.
 */
#include "foundation/State.h"
#include "model/ExportActions.h"
#include "model/Model.h"
#include "platform/WorkspaceDouble.h"
#include "tests/model/RecordingExportOps.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QTest>

namespace {

using Kind = ExportState::Kind;

const QString open = "exp.openFolder", archive = "ar.open", choose = "ex.choose",
              ignore = "ex.ignore", watch = "ex.watch", verify = "ex.verify", retry = "ex.retry",
              cancel = "nav.cancel";

// The order is bound to the rows of expected in the next test, which are matched by index; a state
// added here needs its row there at the same place.
const QList<ExportState> allStates{
    ExportState::partial(3, 5, false), ExportState::of(Kind::none),
    ExportState::of(Kind::unknown),    ExportState::of(Kind::checking),
    ExportState::of(Kind::ok),         ExportState::of(Kind::unavailable),
    ExportState::of(Kind::missing),    ExportState::of(Kind::ignored)};

TEST(ExportStatePredicates, FollowTheTable) {
    // canAdminister, isPresent, quietInStandard, isGone, in the order of allStates.
    const QList<std::array<bool, 4>> expected{
        {true, true, false, false},   {true, false, true, false},  {true, false, true, false},
        {false, false, false, false}, {true, true, true, false},   {false, false, false, true},
        {false, false, false, true},  {false, false, false, false}};
    // Row 0, the partial state, is the one that is present and yet not quiet. Rows 5 and 6,
    // unavailable and missing, are the two that are gone, while checking and ignored answer no to
    // all four.
    for (int i = 0; i < allStates.size(); ++i) {
        const ExportState& s = allStates[i];
        EXPECT_EQ(s.canAdminister(), expected[i][0]) << i;
        EXPECT_EQ(s.isPresent(), expected[i][1]) << i;
        EXPECT_EQ(s.quietInStandard(), expected[i][2]) << i;
        EXPECT_EQ(s.isGone(), expected[i][3]) << i;
    }
    // The values of a partial state do not matter.
    EXPECT_TRUE(ExportState::partial(0, 0, true).isPresent());
    EXPECT_FALSE(ExportState::partial(0, 0, true).quietInStandard());
}

// The more flag has no column for the standard mode, because the test expects false there in every
// row.
struct CardCase {
    ExportState state;
    QStringList standard;
    QStringList other; // advanced and pro
    bool more;         // outside the standard mode
};

TEST(ExportCardActions, StateAndModeTable) {
    QStringList calls;
    const ExportOps ops = recordingOps(calls);
    // In the standard mode verify appears for the partial state alone; none, unknown and ok, which
    // are quiet there, hold it back for the other modes. While a check runs, cancel takes its
    // place. A missing export cannot be opened, so it offers only a new location or ignoring.
    const QList<CardCase> table{
        {ExportState::partial(3, 5, false), {open, archive, verify}, {open, archive, verify}, true},
        {ExportState::of(Kind::none), {open, archive}, {open, archive, verify}, true},
        {ExportState::of(Kind::unknown), {open, archive}, {open, archive, verify}, true},
        {ExportState::of(Kind::ok), {open, archive}, {open, archive, verify}, true},
        {ExportState::of(Kind::checking), {open, archive, cancel}, {open, archive, cancel}, false},
        {ExportState::of(Kind::unavailable), {open, retry}, {open, retry}, false},
        {ExportState::of(Kind::missing), {choose, ignore}, {choose, ignore}, false},
        {ExportState::of(Kind::ignored), {open, watch}, {open, watch}, false},
    };
    // Stops the test when a state was added to allStates without a row in this table.
    ASSERT_EQ(table.size(), allStates.size());
    for (const CardCase& c : table) {
        const auto name = c.other.join(',').toStdString();
        // The flag after the mode goes with it as canAdminExports does in the model: false in the
        // standard mode, true in the other two.
        EXPECT_EQ(ExportActions::card(c.state, AppMode::standard, false, ops),
                  (ExportChips{c.standard, false}))
            << name;
        for (AppMode mode : {AppMode::advanced, AppMode::pro})
            EXPECT_EQ(ExportActions::card(c.state, mode, true, ops), (ExportChips{c.other, c.more}))
                << name;
    }
}

TEST(ExportCardActions, GroupsByState) {
    // The card splits its keys into two groups: of the three keys of a running check, cancel alone
    // goes to the bottom.
    EXPECT_EQ(ExportActions::cardTop(ExportState::of(Kind::checking)),
              (QStringList{open, archive}));
    EXPECT_EQ(ExportActions::cardBottom(ExportState::of(Kind::checking)), QStringList{cancel});
    EXPECT_TRUE(ExportActions::cardBottom(ExportState::of(Kind::missing)).isEmpty());
    EXPECT_TRUE(ExportActions::cardBottom(ExportState::of(Kind::ignored)).isEmpty());
}

// A row carries the check flag beside its state, since a check can run while the former result
// still stands: an ok row that is being checked swaps verify for cancel and keeps more.
struct RowCase {
    ExportState state;
    bool checking;
    QStringList standard;
    QStringList other;
    bool more;
};

TEST(ExportRowActions, StateCheckAndModeTable) {
    QStringList calls;
    const ExportOps ops = recordingOps(calls);
    // An unknown state gives a row no buttons until a check runs on it. Missing and unavailable
    // give none either, where the card would offer ways to recover.
    const QList<RowCase> table{
        {ExportState::of(Kind::ok), false, {open, archive}, {open, archive, verify}, true},
        {ExportState::partial(0, 0, true),
         false,
         {open, archive, verify},
         {open, archive, verify},
         true},
        {ExportState::of(Kind::ok), true, {open, archive, cancel}, {open, archive, cancel}, true},
        {ExportState::of(Kind::unknown), false, {}, {}, false},
        {ExportState::of(Kind::unknown),
         true,
         {open, archive, cancel},
         {open, archive, cancel},
         true},
        {ExportState::of(Kind::missing), false, {}, {}, false},
        {ExportState::of(Kind::unavailable), false, {}, {}, false},
    };
    for (const RowCase& c : table) {
        EXPECT_EQ(ExportActions::row(c.state, c.checking, AppMode::standard, false, ops),
                  (ExportChips{c.standard, false}));
        EXPECT_EQ(ExportActions::row(c.state, c.checking, AppMode::advanced, true, ops),
                  (ExportChips{c.other, c.more}));
    }
}

TEST(ExportActionsTest, AnOperationNotOfferedHasNoButton) {
    QStringList calls;
    ExportOps ops = recordingOps(calls);
    // An empty operation counts as not offered. cancelEarlier stays set, which is why the row
    // below still has cancel while the card, which relies on cancelLast, has lost it.
    ops.archive = {};
    ops.verifyLast = {};
    ops.cancelLast = {};
    ops.verifyEarlier = {};
    ops.remove = {};
    EXPECT_EQ(ExportActions::card(ExportState::of(Kind::ok), AppMode::advanced, true, ops),
              (ExportChips{{open}, false}));
    EXPECT_EQ(ExportActions::card(ExportState::of(Kind::checking), AppMode::advanced, true, ops),
              (ExportChips{{open}, false}));
    EXPECT_EQ(ExportActions::row(ExportState::of(Kind::ok), true, AppMode::advanced, true, ops),
              (ExportChips{{open, cancel}, false}));
    Model model;
    // run has to look at the operation before calling it: for an empty one it answers false and
    // nothing is called.
    EXPECT_FALSE(ExportActions::run(*model.exports(), ops, verify, {}, true));
    EXPECT_TRUE(calls.isEmpty());
}

TEST(ExportActionsTest, RunsTheCardsOrTheRowsOperation) {
    QStringList calls;
    const ExportOps ops = recordingOps(calls);
    Model model;
    ExportInfo e;
    e.root = "/x/Export/";
    // The last argument picks the operations of the card (true) or of a row (false). So cancel
    // runs cancelLast here and cancelEarlier with the root below, while archive takes the root in
    // both.
    for (const QString& key : {open, archive, choose, ignore, watch, verify, retry, cancel})
        EXPECT_TRUE(ExportActions::run(*model.exports(), ops, key, e, true)) << key.toStdString();
    for (const QString& key : {open, archive, verify, cancel})
        EXPECT_TRUE(ExportActions::run(*model.exports(), ops, key, e, false)) << key.toStdString();
    // A row has no relocating, ignoring, watching or retrying.
    for (const QString& key : {choose, ignore, watch, retry, QString("nonsense")})
        EXPECT_FALSE(ExportActions::run(*model.exports(), ops, key, e, false)) << key.toStdString();
    // Eight calls of the card, then four of the row, in the order the keys were run; the refused
    // keys left no trace.
    EXPECT_EQ(calls, (QStringList{"openLast", "archive /x/Export/", "relocate", "ignore", "watch",
                                  "verifyLast", "retry", "cancelLast", "openEarlier /x/Export/",
                                  "archive /x/Export/", "verifyEarlier /x/Export/",
                                  "cancelEarlier /x/Export/"}));
}

class TrackAgainTest : public HomeTest {};

TEST_F(TrackAgainTest, ForgetsTheIgnoredFolderAndChecksAgain) {
    const QString root = testing_support::baseDir() + "/e/Export/";
    // The manifest has only its header and the export counts 0 messages, so the check finds
    // nothing missing and can end in ok.
    testing_support::writeFile(root + "MANIFEST.csv", "path,sha256\n");
    Model model;
    model.exports()->setLastExport({"2026-03-01 10:00", 0, "Documents", root, true, {}});
    // The ignored root is a stored setting, apart from the state shown; the test sets both to get
    // the situation of an ignored export.
    ASSERT_TRUE(State::set("exportIgnoredRoot", root));
    model.exports()->setExportState(ExportState::of(Kind::ignored));
    // The ignored card offers watch in every mode, so the test does not depend on the mode the
    // model starts in.
    const ExportChips chips = ExportActions::card(model.exports()->exportState(), model.mode(),
                                                  model.exports()->canAdminExports(), exportOps());
    ASSERT_TRUE(chips.keys.contains(watch));

    ASSERT_TRUE(ExportActions::run(*model.exports(), exportOps(), watch,
                                   model.exports()->lastExport(), true));
    EXPECT_EQ(State::get("exportIgnoredRoot"), "");
    EXPECT_EQ(model.exports()->exportState().kind, Kind::unknown); // until the forced check answers
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return model.exports()->exportState().kind == Kind::ok; }, 5000));
}

class OpenExportTest : public HomeTest {
protected:
    // As a member of the fixture it is there before the test builds its Model and outlives it.
    platform::WorkspaceDouble workspace;
};

TEST_F(OpenExportTest, FoldersOpenAndPackedExportsAreShownInTheirFolder) {
    const QString folder = testing_support::baseDir() + "/e/Export/";
    const QString packed = testing_support::baseDir() + "/e/Packed.zip";
    testing_support::writeFile(folder + "MANIFEST.csv", "x");
    testing_support::writeFile(packed, "PK");
    Model model;
    // Each root takes another path: the folder is opened, the packed file is shown in its folder,
    // and the place that does not exist leads to neither call.
    for (const QString& root : {folder, packed, testing_support::baseDir() + "/gone/Export/"}) {
        ExportInfo e;
        e.root = root;
        model.exports()->openEarlierExport(e);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workspace.opened.size() == 1 && workspace.revealed.size() == 1; }, 5000));
    // The wait above ends as soon as the two expected calls are in. This pause gives a wrong call
    // for the missing folder time to turn up before the lists are compared.
    QTest::qWait(100);
    EXPECT_EQ(workspace.opened, QStringList{folder});
    EXPECT_EQ(workspace.revealed, QList<QStringList>{{packed}});
}

} // namespace
