#include "model/Fmt.h"

#include "platform/Clock.h"

#include <QLocale>
#include <optional>

namespace Fmt {
namespace {

struct WallClock {
    QDate date;
    QTime time;
};

// The first 16 characters as "yyyy-MM-dd HH:mm". Date and time are read apart, as wall-clock
// values, so a stamp inside a daylight-saving gap still reads.
std::optional<WallClock> read(const QString& text) {
    const QString head = text.left(16);
    const qsizetype space = head.indexOf(u' ');
    if (space < 0) return std::nullopt;
    const QLocale posix = QLocale::c();
    WallClock at{posix.toDate(head.left(space), QStringLiteral("yyyy-MM-dd")),
                 posix.toTime(head.mid(space + 1), QStringLiteral("HH:mm"))};
    if (!at.date.isValid() || !at.time.isValid()) return std::nullopt;
    return at;
}

QString clock(const QTime& time) {
    return QLocale::c().toString(time, QStringLiteral("HH:mm"));
}

QString monthForm(const WallClock& at) {
    return QLocale::c().toString(at.date, QStringLiteral("MMM d")) + QStringLiteral(", ") +
           clock(at.time);
}

} // namespace

QString when(const QString& text) {
    const std::optional<WallClock> at = read(text);
    if (!at) return text;
    const QDate today = platform::clock().now().toLocalTime().date();
    if (at->date == today) return QStringLiteral("Today, ") + clock(at->time);
    if (at->date == today.addDays(-1)) return QStringLiteral("Yesterday, ") + clock(at->time);
    // Only a full 16-character stamp reads, so a shorter text never reaches this point.
    return monthForm(*at);
}

QString when(const QDateTime& at) {
    return when(QLocale::c().toString(at.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString stamp(const QString& text) {
    const std::optional<WallClock> at = read(text);
    return at ? monthForm(*at) : text;
}

} // namespace Fmt
