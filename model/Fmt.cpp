/*
 * Turns a stamp into display text by reading its head and comparing its date with today's local
 * date.
 */
#include "model/Fmt.h"

#include "foundation/StampReading.h"
#include "platform/Clock.h"

#include <QLocale>
#include <optional>

namespace Fmt {
namespace {

using StampReading::WallClock;

QString clock(const QTime& time) {
    return QLocale::c().toString(time, QStringLiteral("HH:mm"));
}

QString monthForm(const WallClock& at) {
    return QLocale::c().toString(at.date, QStringLiteral("MMM d")) + QStringLiteral(", ") +
           clock(at.time);
}

} // namespace

QString when(const QString& text) {
    const std::optional<WallClock> at = StampReading::readHead(text);
    if (!at) return text;
    const QDate today = platform::clock().now().toLocalTime().date();
    if (at->date == today) return QStringLiteral("Today, ") + clock(at->time);
    // addDays crosses month and year ends, so on 1 January a stamp of 31 December 23:50 still
    // gives "Yesterday, 23:50".
    if (at->date == today.addDays(-1)) return QStringLiteral("Yesterday, ") + clock(at->time);
    // Only a full 16-character stamp reads, so a shorter text never reaches this point.
    return monthForm(*at);
}

QString when(const QDateTime& at) {
    // This pattern must stay one that readHead accepts; otherwise the plain text would come back
    // through the fallback of the other overload.
    return when(QLocale::c().toString(at.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString stamp(const QString& text) {
    const std::optional<WallClock> at = StampReading::readHead(text);
    return at ? monthForm(*at) : text;
}

} // namespace Fmt
