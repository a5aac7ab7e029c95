/*
 * Turns stored time stamps into whole elapsed days and decides from them whether a missing scan is
 * worth a reminder.
 */
#include "foundation/NotifyPolicy.h"

#include "foundation/StampReading.h"

namespace NotifyPolicy {

std::optional<qint64> daysSince(const QString& stamp, const QDateTime& now) {
    const auto then = StampReading::read(stamp);
    if (!then) return std::nullopt;
    // 6 days and 23 hours are 601200 seconds and give 6, still below staleAfterDays.
    return then->local().secsTo(now) / 86400; // C++ division cuts towards zero, as wanted
}

std::optional<qint64> staleDays(const QString& lastScan, const QString& firstRun,
                                const QString& sched, const QDateTime& now) {
    if (sched != QLatin1String("off")) return std::nullopt;
    const auto days = daysSince(lastScan.isEmpty() ? firstRun : lastScan, now);
    if (!days || *days < staleAfterDays) return std::nullopt;
    return days;
}

} // namespace NotifyPolicy
