/*
 * Splits a tab-separated line into three fields and accepts it only when folder, key and name each
 * pass their own check.
 */
#include "export/NameLine.h"

#include <QStringList>

bool isDigitKey(const QString& text) {
    if (text.isEmpty()) return false;
    // Plain ASCII bounds, because QChar::isDigit() would also accept the digits of other scripts.
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

std::optional<NameLine> NameLine::parse(const QString& line, const QString& root) {
    const QStringList f = line.split(u'\t');
    if (f.size() != 3 || line.contains(QChar(0))) return std::nullopt;
    const QString& folder = f[0];
    // Only a whole component ".." is refused, so "a..b/" passes.
    if (!folder.startsWith(root) || !folder.endsWith(u'/') ||
        folder.split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    if (!isDigitKey(f[1])) return std::nullopt;
    if (f[2].isEmpty() || f[2].contains(u'/') || !f[2].endsWith(QLatin1String(".eml")))
        return std::nullopt;
    return NameLine{folder, f[1], f[2]};
}
