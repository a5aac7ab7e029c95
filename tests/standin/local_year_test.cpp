#include "standin/LocalYear.h"

#include <QDateTime>

#include <gtest/gtest.h>

TEST(LocalYear, AgreesWithTheTimeZoneAtEveryNewYearAndBetween) {
    for (int year = 1971; year <= 2199; ++year) {
        const qint64 start = QDateTime(QDate(year, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
        for (const qint64 secs : {start - 1, start, start + 1, start + 183 * 86400}) {
            const int expected = QDateTime::fromSecsSinceEpoch(secs).date().year();
            ASSERT_EQ(localYear(secs), expected) << secs;
        }
    }
    // Outside the years it knows it asks the time zone.
    for (const qint64 secs : {qint64(0), qint64(-86400 * 400), qint64(8'000'000'000)})
        EXPECT_EQ(localYear(secs), QDateTime::fromSecsSinceEpoch(secs).date().year()) << secs;
}
