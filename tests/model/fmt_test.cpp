/*
 * Checks how time stamps become the short texts shown to the user. Each test pins the current time
 * with a FakeClock first, since the answers of Fmt::when depend on it, while Fmt::stamp is
 * expected to give the month form even for today. Text that does not read as a stamp must come
 * back unchanged from both.
 */
#include "model/Fmt.h"
#include "tests/support/FakeClock.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QDateTime local(int y, int mo, int d, int h, int mi) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

struct Case {
    const char* stamp;
    const char* shown;
};

class FmtWhen : public ::testing::TestWithParam<Case> {};

TEST_P(FmtWhen, OnFifthOfMarch) {
    FakeClock clock(local(2024, 3, 5, 16, 20));
    EXPECT_EQ(Fmt::when(QString::fromUtf8(GetParam().stamp)), QString::fromUtf8(GetParam().shown));
}

// With now at 2024-03-05 16:20, tomorrow's 2024-03-06 09:00 gets the month form just as an older
// day does, and 2019-12-24 shows without its year. Seconds are dropped, while a date without a
// time or with month 13 is returned as it came.
INSTANTIATE_TEST_SUITE_P(Table, FmtWhen,
                         ::testing::Values(Case{"2024-03-05 14:07", "Today, 14:07"},
                                           Case{"2024-03-04 23:59", "Yesterday, 23:59"},
                                           Case{"2024-03-03 08:00", "Mar 3, 08:00"},
                                           Case{"2024-03-05 14:07:33", "Today, 14:07"},
                                           Case{"2019-12-24 18:30", "Dec 24, 18:30"},
                                           Case{"2024-03-06 09:00", "Mar 6, 09:00"}, Case{"", ""},
                                           Case{"2024-03-05", "2024-03-05"}, Case{"never", "never"},
                                           Case{"2024-13-05 10:00", "2024-13-05 10:00"},
                                           // short texts do not read as stamps
                                           Case{"2024-3-5 08:00", "2024-3-5 08:00"},
                                           Case{"2024-03-05 8:00", "2024-03-05 8:00"}));

TEST(Fmt, DayBoundaryIsTheCalendarDayNotTwentyFourHours) {
    // At 00:03 a stamp of 23:58 is five minutes old and still reads as yesterday.
    FakeClock clock(local(2024, 3, 6, 0, 3));
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-03-05 23:58")), "Yesterday, 23:58");
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-03-06 00:01")), "Today, 00:01");
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-03-04 23:59")), "Mar 4, 23:59");
}

// The tests run in Europe/Bucharest: clocks go 03:00 -> 04:00 on 31 March 2024 and
// 04:00 -> 03:00 on 27 October 2024.
TEST(Fmt, AcrossDaylightSavingChanges) {
    FakeClock clock(local(2024, 3, 31, 4, 10));
    // Local time skipped 03:30 that day, so the digits must come from the stamp itself and not
    // shift to a neighbouring hour.
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-03-31 03:30")), "Today, 03:30"); // in the gap
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-03-30 23:59")), "Yesterday, 23:59");
    clock.set(local(2024, 10, 28, 0, 5)); // the 25-hour day lies behind
    // This stamp is 25 hours and 4 minutes old because of the repeated hour, yet its date is still
    // yesterday's.
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-10-27 00:01")), "Yesterday, 00:01");
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-10-26 23:59")), "Oct 26, 23:59");
}

TEST(Fmt, SameTextsInAnotherLanguage) {
    FakeClock clock(local(2024, 3, 5, 16, 20));
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end. May and October are spelled differently in German, which makes a translated month
    // visible.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Fmt::when(QStringLiteral("2024-05-03 20:00")), "May 3, 20:00");
    EXPECT_EQ(Fmt::stamp(QStringLiteral("2024-10-03 21:15")), "Oct 3, 21:15");
    QLocale::setDefault(before);
}

TEST(Fmt, DateFormIsTheCurrentMinute) {
    FakeClock clock(local(2024, 3, 5, 16, 20).addSecs(42));
    EXPECT_EQ(Fmt::when(platform::clock().now()), "Today, 16:20");
    EXPECT_EQ(Fmt::when(local(2024, 3, 4, 7, 5)), "Yesterday, 07:05");
}

TEST(Fmt, StampNeverUsesTheDayForms) {
    FakeClock clock(local(2024, 3, 5, 16, 20));
    EXPECT_EQ(Fmt::stamp(QStringLiteral("2024-03-05 14:07")), "Mar 5, 14:07");
    EXPECT_EQ(Fmt::stamp(QStringLiteral("2024-03-05 14:07:59")), "Mar 5, 14:07");
    EXPECT_EQ(Fmt::stamp(QStringLiteral("later")), "later");
}

} // namespace
