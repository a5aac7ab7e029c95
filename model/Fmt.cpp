#include "model/Fmt.h"

#include "platform/Clock.h"

#include <QLocale>

namespace Fmt {

QString when(const QString& stamp) {
    const QDateTime at =
        QLocale::c().toDateTime(stamp.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!at.isValid()) return stamp;
    const QDate today = platform::clock().now().date();
    const QString time = QLocale::c().toString(at.time(), QStringLiteral("HH:mm"));
    if (at.date() == today) return QStringLiteral("Today, ") + time;
    if (at.date() == today.addDays(-1)) return QStringLiteral("Yesterday, ") + time;
    return QLocale::system().toString(at, QStringLiteral("MMM d, HH:mm"));
}

} // namespace Fmt
