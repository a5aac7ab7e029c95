// The history tab's list over a real model and real history files: rows newest first, the
// filter, lines appended later coming in on top in place, and the folders of exports asked off
// the main thread.
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "model/HistoryIndex.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"
#include "ui/history/HistoryList.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// The tests write the history file first, then open the list and read its roles as strings.
// Members are destroyed in reverse order, so the tester goes before the list it watches, and the
// list before the model it was given.
class HistoryListTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Only this export folder is made. The one named by gone() must never be created, as the
        // tests need one export whose folder is missing.
        ASSERT_TRUE(QDir().mkpath(kept()));
    }
    static QString kept() { return baseDir() + "/Exports/Kept/"; }
    static QString gone() { return baseDir() + "/Exports/Gone/"; }
    // The fields are separated by tabs and the oldest line comes first, the reverse of the order
    // on screen. Six lines give five rows, because the purge line is not shown. Changing a line
    // here shifts the row numbers used in the tests.
    void writeHistory() {
        writeFile(Paths::history(), ("2026-03-01 09:00\tscan\t12\t\n"
                                     "2026-03-01 09:05\tapply\t30\t\t\tWork\n"
                                     "2026-03-02 10:00\texport\t9\tDocuments\t" +
                                     kept() +
                                     "\tWork\n"
                                     "2026-03-02 11:00\tpurge\t3\t1\n"
                                     "2026-03-03 12:00\texportBad\t4\tDocuments\t" +
                                     gone() +
                                     "\tHome\n"
                                     "2026-03-04 08:00\tcleanup\t20\t2\t\tWork\n")
                                        .toUtf8());
    }
    // Opens the list on the model and waits for the whole history to be read.
    void open() {
        list.setModel(&model);
        // Reading does not finish within setModel(), so a test that looked at the rows without
        // this wait could find a part of them or none.
        ASSERT_TRUE(testing_support::waitUntil([&] { return list.loaded(); }));
        testing_support::runEventsFor(20);
    }
    QString at(int row, HistoryList::Role role) const {
        return list.data(list.index(row), role).toString();
    }
    QStringList column(HistoryList::Role role) const {
        QStringList out;
        for (int row = 0; row < list.rowCount(); ++row)
            out << at(row, role);
        return out;
    }

    // Makes the test's base folder the home folder, which is why locations are expected to start
    // with "~/".
    platform::HomeFolderDouble home{baseDir()};
    platform::WorkspaceDouble workspace;
    Model model;
    HistoryList list;
    // Checks the list's signals and indexes during all tests here. With Fatal, a breach of the
    // item model's rules ends the process instead of failing a single expectation.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Rows count from the newest line, so row 2 is the verified export of 2 March and row 1 the
// incomplete one of 3 March. The scan line names no account, and its account text is empty.
TEST_F(HistoryListTest, RowsNewestFirstWithWhatTheyShow) {
    writeHistory();
    open();
    EXPECT_EQ(column(HistoryList::StampRole),
              (QStringList{"2026-03-04 08:00", "2026-03-03 12:00", "2026-03-02 10:00",
                           "2026-03-01 09:05", "2026-03-01 09:00"}));
    EXPECT_EQ(column(HistoryList::TitleRole),
              (QStringList{"Free space", "Export", "Export", "Labeling", "Scan"}));
    EXPECT_EQ(column(HistoryList::AccountRole), (QStringList{"Work", "Home", "Work", "Work", ""}));
    EXPECT_EQ(column(HistoryList::BoxRole), (QStringList{"word", "word", "word", "word", "word"}));
    EXPECT_EQ(column(HistoryList::StatusKeyRole),
              (QStringList{"hist.s.interrupted", "hist.incomplete", "hist.verified",
                           "hist.s.finished", "hist.s.finished"}));
    EXPECT_EQ(at(2, HistoryList::LocationRole), "~/Exports/Kept/");
    EXPECT_EQ(at(2, HistoryList::IdRole), "2026-03-02 10:00|2|9 messages exported and verified");
}

TEST_F(HistoryListTest, OnlyTheFoldersThatExistCanBeOpened) {
    writeHistory();
    open();
    // Asked off the main thread: unknown at first, then known.
    EXPECT_EQ(at(2, HistoryList::RevealRole), "");
    ASSERT_TRUE(testing_support::waitUntil([&] { return at(2, HistoryList::RevealRole) != ""; }));
    EXPECT_EQ(at(2, HistoryList::RevealRole), kept());
    // An empty reveal path means either "not checked yet" or "does not exist". Only once no check
    // is running does the empty value of row 1 prove that the folder is gone.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !list.checkingFolders(); }));
    EXPECT_EQ(at(1, HistoryList::RevealRole), "");
    EXPECT_EQ(at(1, HistoryList::LocationRole), "~/Exports/Gone/");

    list.openLocation(2);
    list.openManifest(2);
    list.openLocation(1); // nothing to open
    // The call for row 1 must leave no trace, so the single entry comes from row 2.
    EXPECT_EQ(workspace.opened, QStringList{kept()});
    EXPECT_EQ(workspace.files, QStringList{baseDir() + "/Exports/Kept/MANIFEST.csv"});
}

// Filter 2 keeps both verified and incomplete exports. Filter 4 matches nothing in this history,
// and 0 brings all five rows back, which shows that filtering drops nothing for good. The purge
// line stays hidden under each of them.
TEST_F(HistoryListTest, TheFilterKeepsOneKindInOrder) {
    writeHistory();
    open();
    const struct {
        int filter;
        QStringList stamps;
    } cases[] = {
        {2, {"2026-03-03 12:00", "2026-03-02 10:00"}},
        {1, {"2026-03-01 09:05"}},
        {5, {"2026-03-04 08:00"}},
        {3, {"2026-03-01 09:00"}},
        {4, {}},
        {0,
         {"2026-03-04 08:00", "2026-03-03 12:00", "2026-03-02 10:00", "2026-03-01 09:05",
          "2026-03-01 09:00"}},
    };
    for (const auto& c : cases) {
        list.setFilter(c.filter);
        EXPECT_EQ(column(HistoryList::StampRole), c.stamps) << c.filter;
        // count() must follow the filtered rows and not the lines of the file.
        EXPECT_EQ(list.count(), c.stamps.size());
    }
}

TEST_F(HistoryListTest, AppendedLinesComeInOnTopInPlace) {
    writeHistory();
    open();
    // The filter is set before the spies exist, so the row changes it causes are not counted
    // below.
    list.setFilter(2);
    // The id of the row on top now, the incomplete export, used later to show that it moved down
    // by one and stayed the same row.
    const QString before = at(0, HistoryList::IdRole);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    // Two lines are appended but only the export passes the filter, so the list goes from 2 rows
    // to 3 and reports one insertion.
    ASSERT_TRUE(History::append("export", "3", "Documents", kept(), "Home"));
    ASSERT_TRUE(History::append("apply", "1"));
    model.health()->refreshStatus();
    ASSERT_TRUE(testing_support::waitUntil([&] { return list.count() == 3; }));
    ASSERT_EQ(inserted.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row. Both being 0 means exactly
    // one row, on top.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    // A list that was emptied and filled again would lose the user's scroll position, so no row
    // may be removed.
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_EQ(at(0, HistoryList::AccountRole), "Home");
    EXPECT_EQ(at(1, HistoryList::IdRole), before);
}

// The new file is shorter than the part already read, so going on from the old position would find
// nothing. The count must fall from 5 to 1, not rise to 6.
TEST_F(HistoryListTest, AHistoryReplacedByAResetIsReadAgain) {
    writeHistory();
    open();
    ASSERT_TRUE(QFile::remove(Paths::history()));
    ASSERT_TRUE(History::append("scan", "2"));
    model.health()->refreshStatus();
    ASSERT_TRUE(testing_support::waitUntil([&] { return list.count() == 1; }));
    EXPECT_EQ(at(0, HistoryList::TextRole), "Scan: 2 folders found");
}

// The stamps are all the same, so the order can only come from the place in the file: the last
// line, i = 19999, is row 0, and row r shows 19999 - r. The rows are read in steps of 97 to the
// end, then again from row 1, which forces a jump back to the start of the list.
TEST_F(HistoryListTest, ALongHistoryShowsItsNewestRowsFirstThenTheRest) {
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += QStringLiteral("2026-03-01 10:00\tapply\t%1\t\n").arg(i).toUtf8();
    writeFile(Paths::history(), lines);
    QList<int> counts; // the rows known each time the list grew
    // Connected before setModel(), or the first growth could be missed.
    QObject::connect(&list, &HistoryList::countChanged, [&] { counts << list.count(); });
    list.setModel(&model);
    ASSERT_TRUE(testing_support::waitUntil([&] { return list.count() == 20000; }));
    // Exactly two growths are expected: a first part with the newest rows, then everything at
    // once. Announcing the rest in more pieces would fail here.
    ASSERT_EQ(counts.size(), 2);
    EXPECT_LT(counts[0], 20000);
    // Rows read back from every part of the file, more pages than are kept, and back again.
    for (int pass = 0; pass < 2; ++pass)
        for (int row = pass; row < 20000; row += 97)
            ASSERT_EQ(at(row, HistoryList::TextRole),
                      QString("%1 messages labeled").arg(19999 - row))
                << row;
}

// No history file is written, so a missing file must still end in loaded() being true. Otherwise
// open() would wait until it gives up.
TEST_F(HistoryListTest, NoHistoryIsAnEmptyListOnceRead) {
    EXPECT_FALSE(list.loaded());
    open();
    EXPECT_EQ(list.count(), 0);
}

} // namespace
