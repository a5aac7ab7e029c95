/*
 * Holds two conversions from epoch seconds, localYear and localWallClock, to what QDateTime gives
 * for the same second. The first test samples around year boundaries in the zone the process runs
 * in; the second sets its own zone and puts the old one back at the end.
 */
#include "standin/LocalYear.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>

TEST(LocalYear, AgreesWithTheTimeZoneAtEveryNewYearAndBetween) {
    for (int year = 1971; year <= 2199; ++year) {
        const qint64 start = QDateTime(QDate(year, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
        // The last second of the old year, the first two of the new one, and a day in early July.
        for (const qint64 secs : {start - 1, start, start + 1, start + 183 * 86400}) {
            const int expected = QDateTime::fromSecsSinceEpoch(secs).date().year();
            ASSERT_EQ(localYear(secs), expected) << secs;
        }
    }
    // Outside the years it knows it asks the time zone.
    for (const qint64 secs : {qint64(0), qint64(-86400 * 400), qint64(8'000'000'000)})
        EXPECT_EQ(localYear(secs), QDateTime::fromSecsSinceEpoch(secs).date().year()) << secs;
}

TEST(LocalWallClock, ShowsTheLocalTimeQDateTimeShowsAroundEveryClockChange) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Bucharest");
    ::tzset();
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    for (int year = 1975; year <= 2040; ++year) {
        // The last Sundays of March and October, where the clock moves, and a day between.
        for (const QDate& day : {QDate(year, 3, 31), QDate(year, 10, 31), QDate(year, 7, 15)}) {
            const qint64 noon = QDateTime(day, QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
            // A last Sunday falls on the 25th to the 31st, so the week back from noon on the 31st
            // spans it; half-hour steps land on both sides of the change.
            for (qint64 secs = noon - 7 * 86400; secs <= noon; secs += 1800) {
                const QString expected = QDateTime::fromSecsSinceEpoch(secs).toString(format);
                ASSERT_EQ(localWallClock(secs).toString(format), expected) << secs;
            }
        }
    }
    // A null value means TZ was not set, which differs from set but empty, so it is unset again.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
}
