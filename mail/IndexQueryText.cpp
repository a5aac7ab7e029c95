/*
 * Turns free text into an FTS5 match expression and tidies the snippets that come back. For a
 * query, the text is split into runs of letters, digits and marks, operator words are dropped,
 * long words are cut, and the rest are quoted and joined. The limits on text, word length and word
 * count bound the size of the expression however long the input is.
 */
#include "mail/IndexQueryText.h"

#include "mail/MailIndex.h"
#include "mail/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

namespace MailIndex {
namespace {

constexpr int maxScalars = 1000;
constexpr int maxWordCharacters = 64;

bool isWordScalar(UChar32 c) {
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC)) return true;
    if (u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE) return true;
    // Marks count as word characters, so a letter followed by a combining accent does not split
    // its word.
    const int8_t type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_ENCLOSING_MARK;
}

// The first `limit` user-perceived characters of a word.
std::string firstCharacters(const std::string& word, int limit) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(word);
    if (text.countChar32() <= limit) return word; // never more characters than scalars
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return word;
    it->setText(text);
    int32_t end = it->first();
    // Each step passes one whole user-perceived character, so the cut never parts a letter from
    // its combining marks.
    for (int i = 0; i < limit && end != icu::BreakIterator::DONE; ++i)
        end = it->next();
    if (end == icu::BreakIterator::DONE) return word;
    std::string out;
    icu::UnicodeString(text, 0, end).toUTF8String(out);
    return out;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int scalars = 0;
    // Separators count towards maxScalars too, and a word cut off by the limit is kept as far as
    // it was read.
    for (int32_t i = 0; i < length && scalars < maxScalars; ++scalars) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        // Malformed bytes give a negative value and end the word, as a separator does.
        if (c >= 0 && isWordScalar(c)) {
            word.append(text.data() + start, static_cast<size_t>(i - start));
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

} // namespace

std::optional<std::string> ftsQuery(std::string_view text) {
    std::vector<std::string> kept;
    for (std::string& w : words(text)) {
        if (w == "AND" || w == "OR" || w == "NOT" || w == "NEAR") continue;
        kept.push_back(firstCharacters(w, maxWordCharacters));
        if (static_cast<std::int64_t>(kept.size()) == maxQueryWords) break;
    }
    if (kept.empty()) return std::nullopt;
    std::string expr;
    // The input red OR blue-gr has lost its OR by now and becomes "red" "blue" "gr"*.
    for (const std::string& w : kept) {
        if (!expr.empty()) expr += ' ';
        expr += '"';
        expr += w;
        expr += '"';
    }
    expr += '*';
    return expr;
}

std::string collapse(std::string_view text) {
    const std::string valid = MailParse::Utf8::repair(text).text;
    std::string out;
    std::string_view rest = valid;
    size_t i = 0;
    size_t pieceStart = 0;
    const auto endPiece = [&](size_t end) {
        if (end > pieceStart) {
            if (!out.empty()) out += ' ';
            out.append(rest.substr(pieceStart, end - pieceStart));
        }
    };
    while (i < rest.size()) {
        const size_t start = i;
        const char32_t c = MailParse::Utf8::next(rest, i);
        // Between two white spaces in a row the piece is empty and adds nothing, so a run of them
        // leaves one space.
        if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
            endPiece(start);
            pieceStart = i;
        }
    }
    endPiece(rest.size());
    return out;
}

} // namespace MailIndex
