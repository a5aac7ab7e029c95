#pragma once
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The day arithmetic behind the reminder that no scan was made for some days.
namespace NotifyPolicy {

inline constexpr qint64 staleAfterDays = 7;

// Whole days from a "yyyy-MM-dd HH:mm" local stamp to `now`, cut towards zero (a stamp in the
// future gives 0 or less); none when the stamp does not parse.
std::optional<qint64> daysSince(const QString& stamp,
                                const QDateTime& now = platform::clock().now());

// The days without a scan when the reminder applies: no schedule installed (`sched` is the
// schedule's stored text, "off" for none) and at least staleAfterDays since the last scan, or
// since the first run when no scan was made. Otherwise none.
std::optional<qint64> staleDays(const QString& lastScan, const QString& firstRun,
                                const QString& sched,
                                const QDateTime& now = platform::clock().now());

} // namespace NotifyPolicy
