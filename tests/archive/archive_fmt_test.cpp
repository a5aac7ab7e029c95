// The date texts of rows and of the reader, judged against the program's clock in the test's
// fixed zone, the sender's name of a row, and the month of the export summary.
#include "archive/ArchiveFmt.h"
#include "archive/ArchiveModel.h"
#include "foundation/Texts.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

using archive_testing::at;
using archive_testing::secs;

TEST(ArchiveFmt, RowDateBranches) {
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime when;
        QString expected;
    };
    // Saturday, 14 March 2026.
    const QDateTime now = at(2026, 3, 14, 9, 30);
    // Calendar days decide, not hours: yesterday 23:59 is less than ten hours back and still
    // "Yesterday". 8 March 9:31, one minute short of six full days, gets its weekday, while
    // exactly seven days back gives month and day. The year is added when it differs from the
    // current one, even for a date three weeks old.
    const Case cases[] = {
        {"today", now, at(2026, 3, 14, 0, 5), "00:05"},
        {"later today", now, at(2026, 3, 14, 21, 15), "21:15"},
        {"yesterday 23:59", now, at(2026, 3, 13, 23, 59), "Yesterday"},
        {"five days ago", now, at(2026, 3, 9, 10, 0), "Mon"},
        {"six whole days ago", now, at(2026, 3, 8, 9, 31), "Sun"},
        {"seven days ago", now, at(2026, 3, 7, 9, 30), "Mar 7"},
        {"earlier this year", now, at(2026, 1, 2, 8, 0), "Jan 2"},
        {"last December, seen in January", at(2026, 1, 10, 12, 0), at(2025, 12, 20, 12, 0),
         "Dec 20, 2025"},
        {"tomorrow, less than a day ahead", now, at(2026, 3, 15, 8, 0), "Sun"},
        {"next week", now, at(2026, 3, 22, 8, 0), "Mar 22"},
        {"next year", now, at(2027, 3, 1, 8, 0), "Mar 1, 2027"},
    };
    FakeClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // rowDate takes no current time as an argument, so the clock must be set before the call.
        clock.set(c.now);
        EXPECT_EQ(ArchiveFmt::rowDate(secs(c.when), "fallback"), c.expected);
    }
}

TEST(ArchiveFmt, WithoutATimeTheHeaderTextShows) {
    const QString header = "Mon, 4 Mar 2024 10:15:00 +0200";
    // Zero, negative and not-a-number all count as having no time.
    for (const double t : {0.0, -5.0, std::nan("")}) {
        // The row shows the first sixteen characters, here up to and including the blank after
        // 2024; the reader's long date shows the header whole.
        EXPECT_EQ(ArchiveFmt::rowDate(t, header), "Mon, 4 Mar 2024 ");
        EXPECT_EQ(ArchiveFmt::longDate(t, header), header);
    }
    // Sixteen characters, not code units: an accent stays with its letter.
    EXPECT_EQ(ArchiveFmt::rowDate(0, QStringLiteral("Jo, 4 mar 2024 e\u0301t\u00e9")),
              QStringLiteral("Jo, 4 mar 2024 e\u0301"));
    EXPECT_EQ(ArchiveFmt::rowDate(0, "short"), "short");
}

// The result names a full date, so no clock is set. The time is in twelve-hour form, unlike the
// "21:15" of a row.
TEST(ArchiveFmt, LongDateIsEnglishWithTheShortTime) {
    EXPECT_EQ(ArchiveFmt::longDate(secs(at(2026, 3, 14, 21, 5)), "x"),
              "Saturday, March 14, 2026 at 9:05 PM");
}

TEST(ArchiveFmt, SenderName) {
    struct Case {
        QString from;
        QString expected;
    };
    // Blanks and quotes around the name are stripped. If no name is left the address is taken, and
    // if that is empty too, the text for an unknown sender.
    const Case cases[] = {
        {"\"Ana Popescu\" <ana@example.org>", "Ana Popescu"},
        {"Ana Popescu <ana@example.org>", "Ana Popescu"},
        {"'Dan' <dan@example.org>", "Dan"},
        {"<only@example.org>", "only@example.org"},
        {"  \"\" <quoted@example.org>  ", "quoted@example.org"},
        {"plain@example.org", "plain@example.org"},
        {"\r\n Ana \r\n", "Ana"},
        {" \" ' \" ", AT("ar.sender.none")},
        {"", AT("ar.sender.none")},
        {"<>", AT("ar.sender.none")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveFmt::senderName(c.from), c.expected) << c.from.toStdString();
    // Pins the wording itself, since the cases above compare against the same lookup and would
    // pass with whatever text it gives.
    EXPECT_EQ(AT("ar.sender.none"), "(unknown sender)");
}

TEST(ArchiveFmt, MonthYearInTheLocalZone) {
    // The test's zone is east of Greenwich: the first second of 1970 there is already January.
    EXPECT_EQ(ArchiveModel::monthYear(0), "Jan 1970");
    // The last minute of the year must still fall in December.
    EXPECT_EQ(ArchiveModel::monthYear(secs(at(2024, 12, 31, 23, 59))), "Dec 2024");
}

} // namespace
