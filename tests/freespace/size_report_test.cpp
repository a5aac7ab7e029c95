// The mailbox size report: the engine's lines read into rows, the progress fraction, and a
// measurement through the real stand-in engine.
#include "freespace/SizeReport.h"
#include "standin/Mailbox.h"
#include "tests/freespace/StandInMailbox.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/TestHome.h"

#include <QDir>

#include <limits>

namespace fx = mailbox_fixture;
using SizeReport::Row;
using testing_support::baseDir;
using testing_support::writeFile;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// The joined text has no line feed after its last line, so the tests also cover a report whose
// final line is unterminated.
SizeReport::Result parsed(const QStringList& lines) {
    return SizeReport::parse(lines.join('\n'));
}

TEST(SizeReportParse, FoldersAreEstimatedFromTheMeanBody) {
    // A folder's size is its message count times the mean body, plus the line's last field: 3 *
    // 20000 + 1000 = 61000. The mean line comes after the folder line here, so sizes can only be
    // worked out once the whole text is read.
    const SizeReport::Result r = parsed({"F\tInbox\t12\tWork\t3\t1000", "M\t20000"});
    EXPECT_EQ(r.folders, (QList<Row>{{"Inbox / Work", 3, 61000}}));
    EXPECT_EQ(r.total, (Row{"", 3, 61000}));
    EXPECT_EQ(r.meanBody, 20000);
    EXPECT_FALSE(r.overlapping);

    // Without an M line the mean falls back to 30000, so the same folder gives 3 * 30000 + 1000 =
    // 91000.
    EXPECT_EQ(parsed({"F\tInbox\t12\tWork\t3\t1000"}).folders,
              (QList<Row>{{"Inbox / Work", 3, 91000}}));
    // The mean is the last one, wherever it stands.
    EXPECT_EQ(parsed({"M\t5", "F\ta\t1\tb\t2\t0", "M\t10"}).folders,
              (QList<Row>{{"a / b", 2, 20}}));
}

// The mean is read as a decimal number and cut to a whole one, so 1500.9 gives 1500. Zero,
// negative values, nan, a spelled-out inf and text that is no decimal number all give the fallback
// of 30000. A number too large to represent, such as 1e999, is still a number and stops at kMax
// instead.
TEST(SizeReportParse, MeanBodyLines) {
    const struct {
        const char* value;
        qint64 mean;
    } cases[] = {{"0", 30000},  {"-5", 30000},  {"abc", 30000},  {"1500.9", 1500},
                 {"1e3", 1000}, {"inf", 30000}, {"nan", 30000},  {"", 30000},
                 {"+7", 7},     {".5e1", 5},    {"1e999", kMax}, {"0x10", 30000}};
    for (const auto& c : cases)
        EXPECT_EQ(parsed({QString("M\t") + c.value}).meanBody, c.mean) << c.value;
}

TEST(SizeReportParse, RowsCountsAndOrder) {
    const SizeReport::Result r = parsed({
        "F\tW\t1\tEmpty\t0\t500",      // no messages: not listed
        "C\tUnused\t0\t700",           // a category is listed all the same
        "F\tW\t2\ta\t1\t0",            //
        "F\tW\t3\tb\t1\t0",            // same size: b before a
        "F\tW\t4\tShort\t5",           // too few fields
        "C\tShort\t3",                 //
        "X\tW\t5\tOther\t9\t9",        // another kind
        "F\tW\t6\tFraction\t3.0\t1e3", // 3.0 is no count
        "C\tBlue\t2\t1e3",
        "",
    });
    // Each folder holds one message and has no extra bytes, so both come to the fallback mean of
    // 30000 and only the tie rule orders them. The input has a first, so keeping input order would
    // fail here.
    EXPECT_EQ(r.folders, (QList<Row>{{"W / b", 1, 30000}, {"W / a", 1, 30000}}));
    // Categories use the same formula, 2 * 30000 + 1000 = 61000, and the larger comes first
    // although the input names it last.
    EXPECT_EQ(r.categories, (QList<Row>{{"Blue", 2, 61000}, {"Unused", 0, 700}}));
    // The total adds up the folders alone, 2 * 30000. The categories' 61000 and 700 stay out of
    // it.
    EXPECT_EQ(r.total, (Row{"", 2, 60000}));
    // Empty text must equal a default-constructed Result, so the defaults in that type and the
    // parser's starting values have to change together.
    EXPECT_EQ(SizeReport::parse({}), SizeReport::Result());
}

// The mark is "[Gmail]/" or "[Google Mail]/" in exactly this case, and it counts in either name
// field. It is looked for before empty folders are dropped, which is why a folder with no messages
// still sets the flag.
TEST(SizeReportParse, GmailFoldersOverlap) {
    const struct {
        QStringList lines;
        bool overlapping;
    } cases[] = {
        {{"F\t[Gmail]\t1\tAll Mail\t5\t0"}, false},  // the name holds "[Gmail] / "
        {{"F\t[Gmail]/All Mail\t1\tx\t0\t0"}, true}, // even without messages
        {{"F\tMe\t1\t[Google Mail]/Sent\t1\t0"}, true},
        {{"F\tMe\t1\t[gmail]/Sent\t1\t0"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.lines).overlapping, c.overlapping) << c.lines.join('|').toStdString();
}

TEST(SizeReportParse, NumbersBeyondSixtyFourBitsStopAtTheLimit) {
    // The mean itself stops at kMax here, so any folder with a message reaches the limit.
    // TooLong's count reads as 0, which drops it like an empty folder and leaves two rows.
    const SizeReport::Result r = parsed({
        "F\tW\t1\tHuge\t9223372036854775807\t1e40",
        "F\tW\t2\tMany\t4611686018427387904\t0", // times the mean overflows
        "C\tLoud\t1\t-1e40",
        "F\tW\t3\tTooLong\t99999999999999999999\t5", // not a 64-bit count: 0
        "M\t1e300",
    });
    // The rows are indexed below, so a wrong number of them has to end the test here.
    ASSERT_EQ(r.folders.size(), 2);
    EXPECT_EQ(r.folders[0].bytes, kMax);
    EXPECT_EQ(r.folders[1].bytes, kMax);
    // Plain addition of kMax and 4611686018427387904 would overflow, so the sum of the counts has
    // to stop at the limit as well.
    EXPECT_EQ(r.total.count, kMax);
    EXPECT_EQ(r.total.bytes, kMax);
    // One message at the largest mean, plus the smallest measure: -1, not a wrapped sum.
    EXPECT_EQ(r.categories, (QList<Row>{{"Loud", 1, -1}}));
}

TEST(SizeReportParse, CarriageReturnsBeforeLineFeeds) {
    EXPECT_EQ(parsed({"F\tW\t1\tInbox\t1\t1\r", "M\t9\r"}),
              parsed({"F\tW\t1\tInbox\t1\t1", "M\t9"}));
}

TEST(SizeReportFraction, ProgressFileCases) {
    // The fraction is done divided by total, held between 0 and 1: 12 of 10 gives 1.0 and -3 of 4
    // gives 0.0. A total that is not above zero gives no value, which callers must tell apart from
    // 0.0.
    const struct {
        const char* name;
        QByteArray text;
        std::optional<double> fraction;
    } cases[] = {
        {"half", "P\t5\t10\n", 0.5},
        {"spaces are no separators", "P 5 10\n", std::nullopt},
        {"done beyond total", "P\t12\t10", 1.0},
        {"total 0", "P\t0\t0", std::nullopt},
        {"negative total", "P\t1\t-2", std::nullopt},
        {"another kind", "Q\t1\t2", std::nullopt},
        {"a fourth field is ignored", "P\t1\t4\tInbox\n", 0.25},
        {"negative done", "P\t-3\t4", 0.0},
        {"two fields", "P\t1", std::nullopt},
        {"not numbers", "P\tx\t4", std::nullopt},
        {"surrounding blanks", "  P\t1\t2 \n\n", 0.5},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString path = baseDir() + "/progress.txt";
        writeFile(path, c.text);
        EXPECT_EQ(SizeReport::fraction(path), c.fraction) << c.name;
    }
    EXPECT_EQ(SizeReport::fraction(baseDir() + "/missing.txt"), std::nullopt);
}

class SizeReportMeasure : public StandInMailboxTest {
protected:
    void SetUp() override {
        StandInMailboxTest::SetUp();
        fx::account("work", "Work", "imap");
        // An empty folder name puts the message in the account's own cur directory, which the
        // report calls Inbox. The two in .Projects make that folder the larger one, so it must be
        // listed first.
        fx::message("work", "", "1.a:2,S", QDateTime::currentDateTime());
        fx::message("work", ".Projects", "2.b:2,S", QDateTime::currentDateTime());
        fx::message("work", ".Projects", "3.c:2,S", QDateTime::currentDateTime());
    }
};

// Whatever the outcome, the report file is gone afterwards (StandInMailboxTest checks).
TEST_F(SizeReportMeasure, MeasuresAnAccountThroughTheEngine) {
    const QString progress = baseDir() + "/size-progress.txt";
    const auto r = SizeReport::measure("Work", progress);
    // An empty optional must stop the test here, because the lines below dereference it.
    ASSERT_TRUE(r);
    // QFileInfo gives size 0 for a missing file, so this path has to match the first message
    // written in SetUp.
    const qint64 body = QFileInfo(fx::root() + "/work/cur/1.a:2,S").size();
    EXPECT_EQ(r->meanBody, body); // the fixture's messages are alike in size
    ASSERT_EQ(r->folders.size(), 2);
    EXPECT_EQ(r->folders[0], (Row{"Work / Projects", 2, 2 * body}));
    EXPECT_EQ(r->folders[1], (Row{"Work / Inbox", 1, body}));
    EXPECT_EQ(r->total, (Row{"", 3, 3 * body}));
    // The progress file outlives the measurement, and its last state must read as complete.
    EXPECT_EQ(SizeReport::fraction(progress), 1.0);
}

TEST_F(SizeReportMeasure, FailuresGiveNothing) {
    const struct {
        const char* name;
        QByteArray faults;
        QString account;
    } cases[] = {
        {"an unknown account", "", "Nobody"},
        {"a refusal", "size-report\trefuse\tnot-running", "Work"},
        {"OK without a report", "size-report\tanswer\tOK", "Work"},
        {"a crash", "size-report\tcrash-after\t1", "Work"},
    };
    for (const auto& c : cases) {
        // The variable needs a name: an unnamed temporary would be destroyed before measure runs.
        // Its scope is one pass of the loop, so each case gets its own setting.
        const ScopedEnv faults("DOVANE_FAULTS", c.faults);
        EXPECT_EQ(SizeReport::measure(c.account), std::nullopt) << c.name;
    }
}

} // namespace
