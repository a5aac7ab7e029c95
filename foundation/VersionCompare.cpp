/*
 * Compares versions number by number, so "3.10" is newer than "3.9", which a plain text comparison
 * would get wrong. newer() passes both versions through parts(), which has number() convert each
 * piece.
 */
#include "foundation/VersionCompare.h"

#include <algorithm>
#include <limits>

namespace VersionCompare {
namespace {

// Only ASCII digits make a number; any other numeric character, or an overflow, gives 0.
qint64 number(const QList<char32_t>& numerals) {
    if (numerals.isEmpty()) return 0;
    qint64 value = 0;
    for (char32_t c : numerals) {
        if (c < U'0' || c > U'9') return 0;
        const int digit = int(c - U'0');
        // Checked before the multiplication, so the product and the added digit cannot overflow.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

QList<qint64> parts(const QString& version) {
    QList<qint64> out;
    for (const QString& piece : version.split(u'.', Qt::SkipEmptyParts)) {
        QList<char32_t> numerals;
        // Other characters are dropped and the digits close up: "4b2" counts as 42.
        for (char32_t c : piece.toUcs4())
            if (QChar::isNumber(c)) numerals.append(c);
        out.append(number(numerals));
    }
    return out;
}

bool newer(const QString& a, const QString& than) {
    const QList<qint64> x = parts(a), y = parts(than);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter version is padded with zeros, so "3.4" and "3.4.0" are equal and neither is
        // newer.
        const qint64 p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p > q;
    }
    return false;
}

} // namespace VersionCompare
