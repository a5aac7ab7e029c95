/*
 * Checks how the run log is read. RunLog::parse turns tab-separated lines into entries, and
 * RunLog::recent picks the last few for one folder id and account, in file order. A missing file
 * counts as one without runs.
 */
#include "foundation/Paths.h"
#include "foundation/RunLog.h"
#include "tests/support/TestHome.h"

using testing_support::writeFile;

namespace {

// Fields after the seventh are dropped. A count may carry a sign, so "+12" is 12, while an empty
// field or "1.5" gives 0 and keeps the row. A carriage return stays in the last field.
TEST(RunLogParse, ReadsSevenOrMoreFields) {
    const struct {
        const char* line;
        std::optional<RunEntry> expected;
    } cases[] = {
        {"2026-03-01 10:00\t5\tacc\tWork\t12\t3\tauto",
         RunEntry{"2026-03-01 10:00", "5", "acc", "Work", 12, 3, "auto"}},
        {"2026-03-01 10:00\t5\tacc\tWork\t12\t3", std::nullopt},
        {"t\t5\tacc\tWork\t+12\t-3\tauto\tmore", RunEntry{"t", "5", "acc", "Work", 12, -3, "auto"}},
        {"t\t5\tacc\tWork\t\t1.5\tauto", RunEntry{"t", "5", "acc", "Work", 0, 0, "auto"}},
        {"t\t5\tacc\tWork\t2\t3\tauto\r", RunEntry{"t", "5", "acc", "Work", 2, 3, "auto\r"}},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QList<RunEntry> got = RunLog::parse(QString::fromUtf8(c.line));
        // A line that is too short gives an empty list, not an entry with gaps.
        ASSERT_EQ(got.size(), c.expected ? 1 : 0);
        if (c.expected) {
            EXPECT_EQ(got[0], *c.expected);
        }
    }
    EXPECT_EQ(RunEntry({"t", "5", "a", "l", 0, 0, ""}).id(), "t|5");
}

using RunLogTest = HomeTest;

TEST_F(RunLogTest, RecentKeepsTheLatestOfOneFolderOfOneAccount) {
    QByteArray text;
    for (int n = 1; n <= 5; ++n) {
        // For each day there is one wanted row, then one of another account and one of another
        // folder. Those two carry 99, so a wrong pick shows in the result.
        text += QByteArray("2026-03-0") + QByteArray::number(n) + " 10:00\t5\tacc\tWork\t" +
                QByteArray::number(n) + "\t1\tauto\n";
        text += "2026-03-0" + QByteArray::number(n) + " 11:00\t5\tother\tWork\t99\t1\tauto\n";
        text += "2026-03-0" + QByteArray::number(n) + " 12:00\t6\tacc\tWork\t99\t1\tauto\n";
    }
    writeFile(Paths::runs(), text);
    QList<qint64> added;
    for (const RunEntry& e : RunLog::recent("5", "acc"))
        added.append(e.added);
    // Without a limit argument three runs are kept: of 1 to 5 the last three, oldest first.
    EXPECT_EQ(added, (QList<qint64>{3, 4, 5}));
    // A limit of 0 means no runs, not all of them, and one above the number of runs gives what
    // there is.
    EXPECT_TRUE(RunLog::recent("5", "acc", 0).isEmpty());
    EXPECT_EQ(RunLog::recent("5", "acc", 10).size(), 5);
    EXPECT_TRUE(RunLog::recent("7", "acc").isEmpty());
}

TEST_F(RunLogTest, MissingFileHasNoRuns) {
    EXPECT_TRUE(RunLog::recent("5", "acc").isEmpty());
    EXPECT_TRUE(RunLog::recent("5", "acc", 3, Paths::support() + "none.tsv").isEmpty());
}

} // namespace
