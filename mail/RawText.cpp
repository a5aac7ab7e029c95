/*
 * Finds where a raw-text element ends and tells which elements have content that is never shown.
 * Both rawTextEnd overloads run the same template, so byte and UTF-16 text follow one rule, and
 * skipRaw builds on the byte form to step past the whole end tag.
 */
#include "mail/RawText.h"

#include <algorithm>

namespace MailParse {

namespace {

// HTML white space, "/" or ">": what ends the name of an end tag.
template <class Char> bool endsTagName(Char c) {
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '/' || c == '>';
}

template <class Char> Char lowerLatin(Char c) {
    return c >= 'A' && c <= 'Z' ? Char(c + 32) : c;
}

template <class Char>
size_t endOf(std::basic_string_view<Char> text, size_t from, std::string_view name) {
    constexpr Char lt[] = {'<', '/'};
    const std::basic_string_view<Char> opener(lt, 2);
    for (size_t at = text.find(opener, from); at != text.npos; at = text.find(opener, at + 1)) {
        const size_t after = at + 2 + name.size();
        // Later matches lie further right, so the name cannot fit there either.
        if (after > text.size()) break;
        bool same = true;
        // Only the text is lower-cased, so `name` must already be lower case or nothing matches.
        for (size_t k = 0; k < name.size() && same; ++k)
            same = lowerLatin(text[at + 2 + k]) == Char(name[k]);
        if (!same) continue;
        // For "</style>" at 0, after is 7 and text[7] is ">", so 0 is returned.
        if (after == text.size() || endsTagName(text[after])) return at;
    }
    return text.size();
}

} // namespace

size_t rawTextEnd(std::string_view text, size_t from, std::string_view name) {
    return endOf(text, from, name);
}

size_t rawTextEnd(std::u16string_view text, size_t from, std::string_view name) {
    return endOf(text, from, name);
}

bool unshownContent(std::string_view name) {
    static constexpr std::array<std::string_view, 4> hidden{"title", "style", "noframes",
                                                            "template"};
    return std::find(removedWithContent.begin(), removedWithContent.end(), name) !=
               removedWithContent.end() ||
           std::find(hidden.begin(), hidden.end(), name) != hidden.end();
}

size_t skipRaw(std::string_view bytes, size_t start, std::string_view name) {
    const size_t end = rawTextEnd(bytes, start, name);
    // With no end tag, `end` is the text's size, the search finds nothing and the size is
    // returned.
    const size_t gt = bytes.find('>', end);
    return gt == std::string_view::npos ? bytes.size() : gt + 1;
}

} // namespace MailParse
