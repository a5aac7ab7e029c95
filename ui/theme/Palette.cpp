/*
 * Looks up named colours and label-pill rows in constant tables, and unpacks packed values into
 * QColor.
 */
#include "ui/theme/Palette.h"

namespace Theme {

const Row* row(QStringView name) {
    for (const Row& r : table)
        if (name == QStringView(r.name)) return &r;
    return nullptr;
}

QColor ns(Packed packed) {
    return QColor::fromRgb((packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
}

qint64 pillIndex(QStringView name) {
    // "on" gives 111 + 110 = 221, and 221 % 6 = 5, the last row; an empty name gives row 0.
    qint64 sum = 0;
    for (const QChar unit : name)
        sum += unit.unicode();
    return sum % qint64(pillTable.size());
}

Triple pillColors(QStringView name, bool isDark) {
    const PillRow& r = pillTable[size_t(pillIndex(name))];
    return isDark ? r.d : r.l;
}

} // namespace Theme
