#include "standin/LocalYear.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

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
