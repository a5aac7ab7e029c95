/*
 * Compares texts by their NFC forms, so composed and decomposed accents count as equal, with ASCII
 * text skipping the normalization.
 */
#include "freespace/CleanupText.h"

#include <algorithm>

namespace Cleanup {
namespace {

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QString nfc(const QString& text) {
    return isAscii(text) ? text : text.normalized(QString::NormalizationForm_C);
}

bool sameText(const QString& a, const QString& b) {
    // Identical texts are settled by the first test without normalizing either.
    return a == b || nfc(a) == nfc(b);
}

bool sameTexts(const QStringList& a, const QStringList& b) {
    // Passing both end iterators makes lists of different lengths unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameText);
}

bool codePointLess(const QString& a, const QString& b) {
    const QList<uint> x = nfc(a).toUcs4(), y = nfc(b).toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
}

} // namespace Cleanup
