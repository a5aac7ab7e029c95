/*
 * Formats a byte count by dividing by 1000 until it fits a unit, with English number signs
 * whatever the user's locale.
 */
#include "foundation/ByteCount.h"

#include <QLocale>

QString fileSizeText(qint64 bytes) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    if (bytes == 1) return QStringLiteral("1 byte");
    if (bytes < 1000) return english.toString(bytes) + QStringLiteral(" bytes");
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB"};
    double value = double(bytes) / 1000.0;
    int unit = 0;
    // From 999.95 on, one decimal would round to 1000.0, so 999,950,000 bytes become "1 GB". The
    // unit test stops at the last entry, "PB".
    while (value >= 999.95 && unit < 4) {
        value /= 1000.0;
        ++unit;
    }
    // Kilobytes are whole; larger units keep one decimal, without a trailing ".0".
    QString number = english.toString(value, 'f', unit == 0 ? 0 : 1);
    if (number.endsWith(QLatin1String(".0"))) number.chop(2);
    return number + u' ' + QLatin1String(units[unit]);
}
