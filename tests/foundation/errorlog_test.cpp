/*
 * Writes error codes under a fake clock and then checks the codes file both as raw lines and
 * through the parsed entries of ErrorLog::recent. Writing is covered by the rules for repeats,
 * details, the limit of 100 and unreadable old content. Reading is covered with hand-made files
 * that mix good and malformed lines. The fake time decides which notes count as repeats, so
 * several tests move it between calls.
 */
#include "foundation/ErrorLog.h"
#include "foundation/Paths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <thread>
#include <vector>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Empty parts are skipped here, so a test about blank lines or the final line feed has to look at
// the raw bytes instead.
QStringList codeLines() {
    return QString::fromUtf8(readFile(Paths::codes())).split(u'\n', Qt::SkipEmptyParts);
}

class ErrorLogTest : public HomeTest {
protected:
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5))};
};

TEST_F(ErrorLogTest, SameCodeInOneMinuteIsWrittenOnce) {
    ErrorLog::note("DV-198");
    // The repeat is dropped although its detail differs: code and minute decide.
    ErrorLog::note("DV-198", "other");
    EXPECT_EQ(codeLines(), QStringList{"2026-03-14 09:30\tDV-198"});

    ErrorLog::note("DV-102");
    // A repeat is measured against the last line. With DV-102 in between, DV-198 is written again
    // in the same minute, which makes three lines.
    ErrorLog::note("DV-198");
    EXPECT_EQ(codeLines().size(), 3);

    clock.advanceSecs(60);
    ErrorLog::note("DV-198");
    EXPECT_EQ(codeLines().last(), "2026-03-14 09:31\tDV-198");
    EXPECT_TRUE(readFile(Paths::codes()).endsWith('\n'));
}

TEST_F(ErrorLogTest, DetailIsKeptOnlyAsAPlainToken) {
    const struct {
        const char* detail;
        const char* fields;
    } cases[] = {
        {"crash", "DV-190\tcrash"},
        {"  crash \n", "DV-190\tcrash"},
        {"two words", "DV-190"},
        {"a/b", "DV-190"},
        {"v1.2", "DV-190"},
        {"abcdefghijklmnopqrstuvwxy", "DV-190"},
        {"", "DV-190"},
    };
    for (const auto& c : cases) {
        // Each case needs its own minute. Otherwise the repeated DV-190 would be dropped and
        // last() would show the line of the case before.
        clock.advanceSecs(60);
        ErrorLog::note("DV-190", c.detail);
        EXPECT_EQ(codeLines().last().section(u'\t', 1).toStdString(), c.fields) << c.detail;
    }
}

TEST_F(ErrorLogTest, KeepsTheLast100OldestFirst) {
    for (int i = 0; i < 150; ++i) {
        ErrorLog::note(QString("DV-%1").arg(100 + i));
        clock.advanceSecs(60);
    }
    const QStringList lines = codeLines();
    ASSERT_EQ(lines.size(), 100);
    // The codes run from DV-100 to DV-249. Keeping 100 of the 150 drops DV-100 to DV-149.
    EXPECT_TRUE(lines.first().endsWith("\tDV-150"));
    EXPECT_TRUE(lines.last().endsWith("\tDV-249"));
}

TEST_F(ErrorLogTest, KeepsLinesOfOtherFormsButDropsEmptyOnes) {
    writeFile(Paths::codes(), "stray text\n\n\n2026-03-14 09:00\tDV-101\n");
    ErrorLog::note("DV-102");
    EXPECT_EQ(codeLines(),
              (QStringList{"stray text", "2026-03-14 09:00\tDV-101", "2026-03-14 09:30\tDV-102"}));
    EXPECT_FALSE(readFile(Paths::codes()).contains("\n\n"));
}

TEST_F(ErrorLogTest, AFileThatIsNotUtf8CountsAsEmpty) {
    // One invalid byte voids the whole file, including its good first line, and the next note then
    // starts afresh.
    writeFile(Paths::codes(), "2026-03-14 09:00\tDV-101\n\xff\xfe\n");
    EXPECT_TRUE(ErrorLog::recent().isEmpty());
    ErrorLog::note("DV-102");
    EXPECT_EQ(codeLines(), QStringList{"2026-03-14 09:30\tDV-102"});
}

TEST_F(ErrorLogTest, RecentSkipsMalformedLinesNewestFirst) {
    writeFile(Paths::codes(), "2026-03-14 09:00\tDV-101\n"
                              "2026-03-14 09:01\tXX-102\n"      // other prefix
                              "2026-03-14 9:02\tDV-103\n"       // stamp of another length
                              "2026-03-14 09:03\tDV-1a4\n"      // not three digits
                              "2026-03-14 09:04\n"              // one field
                              "2026-03-14 09:05\tDV-105\tgap\n" // with a detail
                              "2026-03-14 09:06\tDV-106\ta b\n" // detail that is no token
                              "2026-03-14 09:07\tDV-107\n");
    const QList<ErrorLog::Entry> all = ErrorLog::recent(12);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].code, "DV-107");
    EXPECT_EQ(all[1].code, "DV-106");
    // A bad detail is blanked but its record stays, whereas a bad stamp or code loses the whole
    // line.
    EXPECT_EQ(all[1].detail, "");
    EXPECT_EQ(all[2].code, "DV-105");
    EXPECT_EQ(all[2].detail, "gap");
    EXPECT_EQ(all[2].ts, "2026-03-14 09:05");
    EXPECT_EQ(all[3].code, "DV-101");

    EXPECT_EQ(ErrorLog::recent(2).size(), 2);
    EXPECT_EQ(ErrorLog::recent(2)[0].code, "DV-107");
    EXPECT_TRUE(ErrorLog::recent(0).isEmpty());
    EXPECT_TRUE(ErrorLog::recent(-3).isEmpty());
}

TEST_F(ErrorLogTest, MissingFileHasNoRecords) {
    EXPECT_TRUE(ErrorLog::recent().isEmpty());
}

TEST_F(ErrorLogTest, ConcurrentNotesLoseNothing) {
    // The 80 codes, DV-100 to DV-179, are distinct and fewer than 100, so neither the repeat rule
    // nor the limit can account for a missing line.
    constexpr int kThreads = 8, kEach = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                ErrorLog::note(QString("DV-%1").arg(100 + t * kEach + i));
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(codeLines().size(), kThreads * kEach);
}

} // namespace
