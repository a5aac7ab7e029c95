/*
 * Splits a stored stamp into a date and a time and refuses the whole stamp when either is invalid.
 */
#include "foundation/StampReading.h"

#include <QLocale>

namespace StampReading {

std::optional<WallClock> read(const QString& stamp) {
    // Text with seconds has 19 characters, so it fails here unless readHead() cuts it first.
    if (stamp.size() != 16 || stamp[10] != u' ') return std::nullopt;
    const QLocale posix = QLocale::c();
    const WallClock at{posix.toDate(stamp.left(10), QStringLiteral("yyyy-MM-dd")),
                       posix.toTime(stamp.mid(11), QStringLiteral("HH:mm"))};
    if (!at.date.isValid() || !at.time.isValid()) return std::nullopt;
    return at;
}

std::optional<WallClock> readHead(const QString& text) {
    return read(text.left(16));
}

} // namespace StampReading
