// The restore report: its lines in the support folder, the ledger's fallback and the card texts.
#include "export/ExportLocationsRecord.h"
#include "foundation/Paths.h"
#include "freespace/RestoreReport.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/TestHome.h"

#include <QDir>

using RestoreReport::Entry;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Saves entries, reads them back through RestoreReport and checks the raw lines in the file at
// Paths::restoreReport(). An entry comes from one of two sources: latest() finds the saved line of
// one export, fromLedger() counts the rows of its ledger, and last() chooses between them by time.
// Fixed entries are then turned into headline, detail lines and date label. Exports are known by
// their folder path, so the spelling of root matters throughout.
class RestoreReportTest : public HomeTest {
protected:
    // The time is Entry's first field but the last argument here, so a test that does not care
    // about it can leave it out. Whole seconds, because a saved line keeps no fraction and the
    // entry read back has to be equal.
    static Entry entry(qint64 total, qint64 restored, qint64 skipped, qint64 folders, qint64 bad,
                       qint64 left, qint64 seconds = 1700000000) {
        return {
            QDateTime::fromSecsSinceEpoch(seconds), total, restored, skipped, folders, bad, left};
    }
    QString root = baseDir() + "/Dovane-Export_2026-03-14_0930/";
};

TEST_F(RestoreReportTest, SavedLinesAndTheLastOneOfAnExport) {
    const QString other = baseDir() + "/Other/";
    EXPECT_EQ(RestoreReport::latest(root), std::nullopt);
    ASSERT_TRUE(RestoreReport::save(root, entry(5, 3, 1, 0, 1, 0)));
    // A line of another export stands between the two of root: taking the file's last line, or the
    // first match, would fail one of the checks below.
    ASSERT_TRUE(RestoreReport::save(other, entry(9, 9, 0, 0, 0, 0)));
    ASSERT_TRUE(RestoreReport::save(root, entry(5, 4, 1, 2, 0, 0, 1700000100)));
    EXPECT_EQ(RestoreReport::latest(root), entry(5, 4, 1, 2, 0, 0, 1700000100));
    EXPECT_EQ(RestoreReport::latest(other), entry(9, 9, 0, 0, 0, 0));
    // Written with the canonical root, whole seconds, plain numbers.
    const QString canonical = baseDir() + "/Dovane-Export_2026-03-14_0930";
    // The first save is still on top, so saving appends. After time and folder come total 5,
    // restored 3, skipped 1, folders 0, bad 1 and left 0.
    EXPECT_EQ(QString::fromUtf8(readFile(Paths::restoreReport())).split('\n').value(0),
              "1700000000\t" + canonical + "\t5\t3\t1\t0\t1\t0");
    // Spelled differently, the same folder.
    EXPECT_EQ(RestoreReport::latest(baseDir() + "//Dovane-Export_2026-03-14_0930"),
              entry(5, 4, 1, 2, 0, 0, 1700000100));
}

// Each case puts a line that reads before one that may not, 50 seconds apart, so the time found
// tells which of the two was used.
TEST_F(RestoreReportTest, LinesThatDoNotReadAreSkipped) {
    const QString key = baseDir() + "/Dovane-Export_2026-03-14_0930";
    const QString good = "1700000000\t" + key + "\t2\t2\t0\t0\t0\t0\n";
    // A line needs eight fields, the folder matching whole (the key with an x after it is another
    // export) and the rest reading as numbers. A sign, a fraction in the time and a ninth field do
    // no harm.
    const struct {
        const char* name;
        QString line;
        bool counts;
    } cases[] = {
        {"a letter after the digits", "1700000050\t" + key + "\t2\t2x\t0\t0\t0\t0\n", false},
        {"seven fields", "1700000050\t" + key + "\t2\t2\t0\t0\t0\n", false},
        {"an empty number", "1700000050\t" + key + "\t2\t\t0\t0\t0\t0\n", false},
        {"a time that is no number", "soon\t" + key + "\t2\t2\t0\t0\t0\t0\n", false},
        {"another export", "1700000050\t" + key + "x\t2\t2\t0\t0\t0\t0\n", false},
        {"a time with a fraction", "1700000050.75\t" + key + "\t3\t3\t0\t0\t0\t0\n", true},
        {"signed numbers and more fields", "1700000050\t" + key + "\t+3\t-1\t0\t0\t0\t0\tx\n",
         true},
    };
    for (const auto& c : cases) {
        writeFile(Paths::restoreReport(), (good + c.line).toUtf8());
        const auto last = RestoreReport::latest(root);
        ASSERT_TRUE(last) << c.name;
        EXPECT_EQ(last->time.toSecsSinceEpoch(), c.counts ? 1700000050 : 1700000000) << c.name;
    }
    // The fraction is read, not dropped: half a second becomes 500 ms.
    writeFile(Paths::restoreReport(), ("1700000000.5\t" + key + "\t1\t1\t0\t0\t0\t0\n").toUtf8());
    EXPECT_EQ(RestoreReport::latest(root)->time.toMSecsSinceEpoch(), 1700000000500);
}

TEST_F(RestoreReportTest, AFolderWithATabIsFoundAgain) {
    // A tab separates the fields, so one inside the folder name would shift those that follow. It
    // is written as a space, and the lookup has to get from the tabbed name to that spelling.
    const QString tabbed = baseDir() + "/Export\twith tab/";
    ASSERT_TRUE(RestoreReport::save(tabbed, entry(1, 1, 0, 0, 0, 0)));
    EXPECT_TRUE(QString::fromUtf8(readFile(Paths::restoreReport())).contains("Export with tab\t"));
    EXPECT_EQ(RestoreReport::latest(tabbed), entry(1, 1, 0, 0, 0, 0));
}

TEST_F(RestoreReportTest, FromTheLedger) {
    PlanExport e(root);
    EXPECT_EQ(RestoreReport::fromLedger(root), std::nullopt);
    const Cleanup::Meta a = PlanExport::meta("1"), b = PlanExport::meta("2"),
                        c = PlanExport::meta("3");
    // A message's last row speaks for it: a is removed here and b is back, which makes a total of
    // 1.
    ASSERT_TRUE(e.record(a, Cleanup::Status::deleted, "2026-03-01 10:00:00"));
    ASSERT_TRUE(e.record(b, Cleanup::Status::restored, "2026-03-02 11:00:00"));
    EXPECT_EQ(RestoreReport::fromLedger(root)->total, 1);
    ASSERT_TRUE(e.record(a, Cleanup::Status::restored, "2026-03-05 09:30:00"));
    // An unreadable time costs the row its say in the date, not its place in the count: c brings
    // the total to 3, while the date is that of a, the later of the two that read.
    ASSERT_TRUE(e.record(c, Cleanup::Status::restored, "not a time"));
    const auto fromLedger = RestoreReport::fromLedger(root);
    ASSERT_TRUE(fromLedger);
    EXPECT_EQ(*fromLedger, (Entry{QDateTime(QDate(2026, 3, 5), QTime(9, 30)), 3, 3, 0, 0, 0, 0}));
    // Removed again since: no longer restored.
    ASSERT_TRUE(e.record(b, Cleanup::Status::deleted, "2026-03-06 08:00:00"));
    EXPECT_EQ(RestoreReport::fromLedger(root)->total, 2);

    const QString unreadable = baseDir() + "/NoTimes/";
    PlanExport f(unreadable);
    // Without a single readable time there is no date for the entry, so there is no entry.
    ASSERT_TRUE(f.record(a, Cleanup::Status::restored, "yesterday"));
    EXPECT_EQ(RestoreReport::fromLedger(unreadable), std::nullopt);
}

TEST_F(RestoreReportTest, AnExportMovedKeepsItsReport) {
    ASSERT_TRUE(RestoreReport::save(root, entry(5, 5, 0, 0, 0, 0)));
    const QString moved = baseDir() + "/Elsewhere/Dovane-Export_2026-03-14_0930/";
    // Folders are compared by path, so the new place is unknown until the move is recorded.
    EXPECT_EQ(RestoreReport::latest(moved), std::nullopt);
    ASSERT_TRUE(ExportLocations::record("move", root.chopped(1), moved.chopped(1)));
    EXPECT_EQ(RestoreReport::latest(moved), entry(5, 5, 0, 0, 0, 0));
    // A later pass at the new place is the last.
    ASSERT_TRUE(RestoreReport::save(moved, entry(2, 2, 0, 0, 0, 0, 1700000100)));
    EXPECT_EQ(RestoreReport::latest(moved), entry(2, 2, 0, 0, 0, 0, 1700000100));
}

TEST_F(RestoreReportTest, TheLastRestoreGivesWayToWhatTheLedgerRecordedSince) {
    PlanExport e(root);
    const Cleanup::Meta a = PlanExport::meta("1"), b = PlanExport::meta("2");
    ASSERT_TRUE(e.record(a, Cleanup::Status::restored, "2026-03-05 09:30:00"));
    ASSERT_TRUE(e.record(b, Cleanup::Status::restored, "2026-03-05 09:30:00"));
    // One second after the ledger's rows, so nothing there is newer and the saved line stands. Its
    // bad count of 1 shows where the entry came from: counting the ledger leaves that at 0.
    const qint64 passEnd = QDateTime(QDate(2026, 3, 5), QTime(9, 30, 1)).toSecsSinceEpoch();
    ASSERT_TRUE(RestoreReport::save(root, entry(3, 2, 0, 0, 1, 0, passEnd)));
    EXPECT_EQ(RestoreReport::last(root), entry(3, 2, 0, 0, 1, 0, passEnd));
    // Removed again the next day: the ledger tells what is left in the mail client.
    ASSERT_TRUE(e.record(b, Cleanup::Status::deleted, "2026-03-06 08:00:00"));
    // The removal of March 6 is later than the pass, so the saved line no longer holds and a alone
    // is counted.
    EXPECT_EQ(RestoreReport::last(root), RestoreReport::fromLedger(root));
    EXPECT_EQ(RestoreReport::last(root)->total, 1);
    ASSERT_TRUE(e.record(a, Cleanup::Status::deleted, "2026-03-06 08:00:00"));
    EXPECT_EQ(RestoreReport::last(root), std::nullopt);
    // Without a line, the ledger alone.
    const QString other = baseDir() + "/Other/";
    PlanExport f(other);
    ASSERT_TRUE(f.record(a, Cleanup::Status::restored, "2026-03-07 10:00:00"));
    EXPECT_EQ(RestoreReport::last(other), RestoreReport::fromLedger(other));
    EXPECT_EQ(RestoreReport::last(other)->total, 1);
}

TEST_F(RestoreReportTest, Headlines) {
    // The first number is restored plus skipped: 5 + 1 of 8 gives 6. "All" needs it to equal the
    // total, and a total of 1 has its own wording if that message is there.
    const struct {
        Entry entry;
        QString text;
    } cases[] = {
        {entry(1, 1, 0, 0, 0, 0), "It is in Outlook"},
        {entry(3, 2, 1, 0, 0, 0), "All 3 are in Outlook"},
        {entry(8, 5, 1, 0, 0, 2), "6 of 8 are in Outlook"},
        {entry(4, 1, 0, 0, 3, 0), "1 of 4 are in Outlook"},
        {entry(1, 0, 0, 0, 1, 0), "0 of 1 are in Outlook"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoreReport::headline(c.entry), c.text) << c.text.toStdString();
}

TEST_F(RestoreReportTest, Details) {
    // A count of zero gets no line. In the last case 4 restored, 3 bad and 2 left make the total
    // of 9, and the stop is told before the failures.
    const struct {
        Entry entry;
        QStringList lines;
    } cases[] = {
        {entry(0, 0, 0, 0, 0, 0), {}},
        {entry(3, 2, 1, 0, 0, 0), {"2 put back · 1 was already in its folder"}},
        {entry(3, 0, 3, 0, 0, 0), {"3 were already in their folders"}},
        {entry(3, 3, 0, 1, 0, 0), {"3 put back", "1 missing folder created again"}},
        {entry(9, 4, 0, 2, 3, 2),
         {"4 put back", "2 missing folders created again", "Stopped: 2 were not processed",
          "3 could not be restored"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RestoreReport::details(c.entry), c.lines) << c.lines.join('|').toStdString();
}

TEST_F(RestoreReportTest, DateLabel) {
    // Day without a leading zero, month in capitals, no year; hours and minutes keep two digits.
    EXPECT_EQ(RestoreReport::dateLabel(QDateTime(QDate(2026, 3, 3), QTime(14, 5))), "3 MAR, 14:05");
    EXPECT_EQ(RestoreReport::dateLabel(QDateTime(QDate(2025, 12, 24), QTime(9, 0))),
              "24 DEC, 09:00");
}

TEST_F(RestoreReportTest, NoLineWithoutItsFolder) {
    const QString file = Paths::restoreReport();
    QDir().mkpath(file); // a folder where the file should be
    EXPECT_FALSE(RestoreReport::save(root, entry(1, 1, 0, 0, 0, 0)));
    EXPECT_EQ(RestoreReport::latest(root), std::nullopt);
}

} // namespace
