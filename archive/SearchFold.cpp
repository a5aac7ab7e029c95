/*
 * Folds text one character at a time and records, for each folded unit, the index where its
 * character starts in the original. The two buffers grow together and stay equally long, which is
 * what lets a range found in the folded text be mapped back. Terms must go through the same
 * folding to match.
 */
#include "archive/SearchFold.h"

#include <QChar>
#include <QHash>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

// The folding of one character: case folded, decomposed, nonspacing marks left out. Characters
// outside ASCII are looked up once per thread.
QStringView foldOf(char32_t c, char16_t* ascii) {
    if (c < 0x80) {
        *ascii = char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return QStringView(ascii, 1);
    }
    thread_local QHash<char32_t, QString> known;
    auto it = known.constFind(c);
    if (it == known.constEnd()) {
        // Full case folding: "ß" is "ss", as a search for "strasse" expects.
        icu::UnicodeString folded = icu::UnicodeString(UChar32(c)).foldCase(U_FOLD_CASE_DEFAULT);
        // Decomposing splits "é" into "e" and a combining accent, and the loop below then drops
        // the accent.
        const QString decomposed =
            QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length())
                .normalized(QString::NormalizationForm_D);
        QString kept;
        for (const char32_t u : decomposed.toUcs4())
            if (QChar::category(u) != QChar::Mark_NonSpacing) kept += QString::fromUcs4(&u, 1);
        it = known.insert(c, kept);
    }
    return *it;
}

} // namespace

void SearchFold::assign(QStringView text) {
    folded_.clear();
    source_.clear();
    folded_.reserve(text.size());
    source_.reserve(text.size());
    length_ = text.size();
    char16_t ascii = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        char32_t c = text[i].unicode();
        ++i;
        // A surrogate pair is folded as one character and takes its start from the first unit.
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        const QStringView f = foldOf(c, &ascii);
        folded_.append(f);
        // "Straße" folds to "strasse" with starts 0, 1, 2, 3, 4, 4, 5. A lone combining mark adds
        // no entry.
        for (qsizetype k = 0; k < f.size(); ++k)
            source_.append(start);
    }
}

std::optional<std::pair<qsizetype, qsizetype>> SearchFold::original(qsizetype from,
                                                                    qsizetype to) const {
    if (from < 0 || to <= from || to > folded_.size()) return std::nullopt;
    // Equal neighbours in source_ belong to one character. In "strasse" from "Straße", [4, 6)
    // gives [4, 5), while [4, 5) cuts the "ß" and gives none.
    const bool startsCharacter = from == 0 || source_[from - 1] != source_[from];
    const bool endsCharacter = to == folded_.size() || source_[to - 1] != source_[to];
    if (!startsCharacter || !endsCharacter) return std::nullopt;
    return std::pair{source_[from], to == folded_.size() ? length_ : source_[to]};
}

QString SearchFold::fold(QStringView term) {
    return SearchFold(term).folded();
}
