#include "standin/LocalYear.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

#include <ctime>

namespace {

constexpr int kFirst = 1971;
constexpr int kLast = 2200;

// The first instant of each year from kFirst to kLast in local time.
const std::vector<qint64>& yearStarts() {
    static const std::vector<qint64> starts = [] {
        std::vector<qint64> out;
        for (int year = kFirst; year <= kLast; ++year)
            out.push_back(QDateTime(QDate(year, 1, 1), QTime(0, 0)).toSecsSinceEpoch());
        return out;
    }();
    return starts;
}

} // namespace

int localYear(qint64 secs) {
    const std::vector<qint64>& starts = yearStarts();
    if (secs < starts.front() || secs >= starts.back())
        return QDateTime::fromSecsSinceEpoch(secs).date().year();
    const auto next = std::upper_bound(starts.begin(), starts.end(), secs);
    return kFirst + int(next - starts.begin()) - 1;
}

QDateTime localWallClock(qint64 secs) {
    static const int zoneRead = (::tzset(), 0); // localtime_r need not read it itself
    Q_UNUSED(zoneRead);
    const time_t t = time_t(secs);
    tm local{};
    if (::localtime_r(&t, &local) == nullptr) return QDateTime::fromSecsSinceEpoch(secs);
    const QDateTime wall(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                         QTime(local.tm_hour, local.tm_min, local.tm_sec), Qt::UTC);
    // A leap second (zones that count them) has no QTime: the slow way then.
    return wall.isValid() ? wall : QDateTime::fromSecsSinceEpoch(secs);
}
