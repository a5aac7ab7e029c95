/*
 * Checks how the age of a time stamp is counted in days and when a missing scan counts as stale.
 * Stamps are built by stampAt as offsets from one fixed moment, which is also passed in as the
 * current time, so results do not depend on when the tests run. One test leaves that argument out
 * and sets a fake clock instead.
 */
#include "foundation/NotifyPolicy.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

const QDateTime now(QDate(2026, 3, 14), QTime(9, 30));

// The text form has no seconds. The fixed moment falls on a full minute, so offsets of whole
// minutes lose nothing.
QString stampAt(qint64 secsFromNow) {
    return now.addSecs(secsFromNow).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

constexpr qint64 hour = 3600, day = 86400;

// Days are elapsed seconds divided by 86400 with the fraction dropped towards zero: 36 hours ago
// is 1, one minute short of a day is 0, 12 hours ahead is 0 and 36 hours ahead is -1. Text in
// another form, or with a month 13, gives no value.
TEST(NotifyPolicy, DaysSince) {
    const struct {
        QString stamp;
        std::optional<qint64> days;
    } cases[] = {
        {stampAt(0), 0},
        {stampAt(-36 * hour), 1},
        {stampAt(-day + 60), 0},
        {stampAt(-day), 1},
        {stampAt(12 * hour), 0},
        {stampAt(36 * hour), -1},
        {stampAt(-400 * day), 400},
        {"2026-03-14", std::nullopt},
        {"2026/03/14 09:30", std::nullopt},
        {"2026-03-14T09:30", std::nullopt},
        {"2026-03-14 09:30:00", std::nullopt},
        {"14-03-2026 09:30", std::nullopt},
        {"2026-13-01 09:30", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotifyPolicy::daysSince(c.stamp, now), c.days) << c.stamp.toStdString();
}

TEST(NotifyPolicy, DaysCountElapsedTimeAcrossTheClockChange) {
    // Local clocks moved forward on 29 March 2026: noon to noon is only 23 hours.
    const QDateTime afterChange(QDate(2026, 3, 29), QTime(12, 0));
    // The 23 hours are 82800 seconds, less than a day, so 0 although the date has changed.
    // Starting an hour earlier makes it exactly 86400 and gives 1. The result relies on the
    // process running in a time zone with this change.
    EXPECT_EQ(NotifyPolicy::daysSince("2026-03-28 12:00", afterChange), 0);
    EXPECT_EQ(NotifyPolicy::daysSince("2026-03-28 11:00", afterChange), 1);
}

TEST(NotifyPolicy, DaysSinceReadsTheClockByDefault) {
    FakeClock clock(now);
    EXPECT_EQ(NotifyPolicy::daysSince(stampAt(-3 * day)), 3);
    clock.advanceSecs(day);
    // The stamp is still counted from the fixed moment while the clock has moved on a day, so the
    // age grows from 3 to 4.
    EXPECT_EQ(NotifyPolicy::daysSince(stampAt(-3 * day)), 4);
}

// The first run counts just when the last scan is empty: text that is no stamp gives no value,
// even beside an old first run. The other schedules tried here also give none. The limit is
// inclusive in whole days: 7 days and a minute count as 7, 7 days less an hour as 6, which is too
// few.
TEST(NotifyPolicy, StaleDays) {
    const QString weekAndMinute = stampAt(-7 * day - 60);
    const struct {
        QString lastScan;
        QString firstRun;
        QString sched;
        std::optional<qint64> days;
    } cases[] = {
        {weekAndMinute, "", "off", 7},
        {stampAt(-7 * day + hour), "", "off", std::nullopt},
        {stampAt(-30 * day), "", "off", 30},
        {weekAndMinute, "", "m15", std::nullopt},
        {weekAndMinute, "", "h1", std::nullopt},
        {weekAndMinute, "", "h3", std::nullopt},
        {weekAndMinute, "", "fri", std::nullopt},
        {"", stampAt(-10 * day), "off", 10},
        {"", stampAt(-2 * day), "off", std::nullopt},
        {stampAt(-2 * day), stampAt(-10 * day), "off", std::nullopt},
        {"", "", "off", std::nullopt},
        {"not a stamp", stampAt(-10 * day), "off", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NotifyPolicy::staleDays(c.lastScan, c.firstRun, c.sched, now), c.days)
            << c.lastScan.toStdString() << " / " << c.firstRun.toStdString() << " / "
            << c.sched.toStdString();
    EXPECT_EQ(NotifyPolicy::staleAfterDays, 7);
}

} // namespace
