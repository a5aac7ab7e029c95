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
    return a == b || nfc(a) == nfc(b);
}

bool sameTexts(const QStringList& a, const QStringList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameText);
}

bool codePointLess(const QString& a, const QString& b) {
    // UTF-16 units order supplementary characters (surrogates) below U+E000..U+FFFF; lifting
    // the surrogates above that range gives the scalar values' order without decoding.
    const auto lifted = [](char16_t c) -> char32_t {
        return c < 0xD800 ? c : c >= 0xE000 ? char32_t(c) - 0x800 : char32_t(c) + 0x2000;
    };
    const QString x = nfc(a), y = nfc(b);
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i]) return lifted(x[i].unicode()) < lifted(y[i].unicode());
    return x.size() < y.size();
}

} // namespace Cleanup
