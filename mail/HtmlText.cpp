/*
 * Turns HTML into plain text in three passes: tags become break markers (the bytes 1 to 3),
 * references are decoded, then markers and white space are collapsed into newlines and single
 * spaces. The order matters. Decoding after the markup pass keeps "&lt;b&gt;" as visible text, and
 * collapsing last lets spaces that came from references merge with their neighbours.
 * decodeEntities can also be used by itself.
 */
#include "mail/Ascii.h"
#include "mail/Entities.h"
#include "mail/MailParse.h"
#include "mail/RawText.h"
#include "mail/Utf8.h"

#include <algorithm>
#include <array>

namespace MailParse {

namespace {

using Ascii::isDigit;
using Ascii::isLetter;

// The value of a numeric reference body ("#123" or "#x7B"), or nothing when malformed.
std::optional<char32_t> numericValue(std::string_view name) {
    // The name must start with '#', which the caller has checked; a bare "#" leaves no digits and
    // is refused below.
    bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits, even hexadecimal ones, stay far below the 64-bit limit, so the range check can
    // wait until after the loop.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint64_t v = 0;
    for (char c : digits) {
        int d = hex ? Ascii::hexValue(c) : (isDigit(c) ? c - '0' : -1);
        if (d < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    }
    if (v > 0x10FFFF) return U'\uFFFD';
    if (auto mapped = cp1252High(static_cast<char32_t>(v))) return mapped;
    return static_cast<char32_t>(v);
}

// Spacing characters become a plain space, while other control characters and zero-width ones add
// nothing, so a reference can't forge a break marker. A surrogate has no valid UTF-8 form and
// becomes U+FFFD.
void appendReference(std::string& out, char32_t c) {
    if (c == 9 || c == 10 || c == 13 || c == 0xA0 || c == 0x2002 || c == 0x2003 || c == 0x2009) {
        out.push_back(' ');
    } else if (c < 32 || c == 0x200B || c == 0x200C || c == 0x200D) {
        return;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        Utf8::appendCodePoint(out, 0xFFFD);
    } else {
        Utf8::appendCodePoint(out, c);
    }
}

// Each value is written into the text as one byte. Zero is left to mean no break, which lets the
// result of breakFor serve as a condition.
constexpr unsigned char kLineBreak = 1, kBlockBreak = 2, kParagraphBreak = 3;

unsigned char breakFor(std::string_view name) {
    static constexpr std::array<std::string_view, 7> paragraph{"p",  "h1", "h2", "h3",
                                                               "h4", "h5", "h6"};
    static constexpr std::array<std::string_view, 15> block{
        "div", "li", "tr",  "ul",      "ol",      "table",  "blockquote", "hr",
        "dd",  "dt", "pre", "section", "article", "header", "footer"};
    if (name == "br") return kLineBreak;
    if (std::find(paragraph.begin(), paragraph.end(), name) != paragraph.end())
        return kParagraphBreak;
    if (std::find(block.begin(), block.end(), name) != block.end()) return kBlockBreak;
    return 0;
}

// With ':' and '-' included, "p-card" is read as one name that causes no break, not as a "p".
bool isNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == ':' || c == '-';
}

// End of a tag that starts at `from` (just after its name): the position of the closing ">"
// outside quotes; with unbalanced quotes the first ">" at all; npos when there is none.
size_t tagEnd(std::string_view s, size_t from) {
    char quote = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return s.find('>', from);
}

// Markup to text with break markers; references are decoded afterwards.
std::string markupToMarkers(std::string_view s) {
    std::string out;
    out.reserve(s.size() / 2);
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        char c = s[i];
        if (c != '<') {
            // Input bytes 0 to 3 are blanked because 1 to 3 would later be taken for break
            // markers.
            out.push_back(static_cast<unsigned char>(c) <= 3 ? ' ' : c);
            ++i;
            continue;
        }
        if (s.substr(i, 4) == "<!--") {
            size_t close = s.find("-->", i + 4);
            // An unclosed comment swallows the rest of the input; the text gathered so far is
            // still returned.
            if (close == std::string_view::npos) break;
            i = close + 3;
            continue;
        }
        bool closing = i + 1 < n && s[i + 1] == '/';
        size_t nameStart = i + (closing ? 2 : 1);
        if (nameStart < n && isLetter(s[nameStart])) {
            size_t nameEnd = nameStart;
            while (nameEnd < n && isNameChar(s[nameEnd]))
                ++nameEnd;
            if (nameEnd == n) break;
            std::string name(s.substr(nameStart, nameEnd - nameStart));
            for (char& ch : name)
                ch = Ascii::toLower(ch);
            size_t end = tagEnd(s, nameEnd);
            if (end == std::string_view::npos) break;
            i = end + 1;
            // What the view never shows is neither indexed nor in a snippet.
            if (!closing && unshownContent(name)) {
                // Scanning resumes where skipRaw says, so nothing between the opening tag and that
                // position reaches the text.
                i = skipRaw(s, i, name);
            } else if (unsigned char mark = breakFor(name)) {
                // Opening and closing tags both leave a mark: "<p>a</p><p>b</p>" puts two 3s
                // between a and b, which collapse to one blank line.
                out.push_back(static_cast<char>(mark));
            } else if (closing && (name == "td" || name == "th")) {
                // Keeps the text of neighbouring table cells from running together.
                out.push_back(' ');
            }
            continue;
        }
        if (!closing && i + 1 < n && (s[i + 1] == '!' || s[i + 1] == '?')) {
            size_t close = s.find('>', i + 2);
            i = close == std::string_view::npos ? n : close + 1;
            continue;
        }
        // What follows makes no tag, comment or declaration, as in "a < b", so the sign is
        // ordinary text.
        out.push_back('<');
        ++i;
    }
    return out;
}

bool isSpaceByte(unsigned char b) {
    return b == 0 || b == '\t' || b == '\n' || b == 0x0B || b == 0x0C || b == '\r' || b == ' ';
}

// Breaks and blanks are only noted, then written when the next visible byte comes, so none appear
// at either end. Line breaks add up, while block and paragraph marks raise the count to at least 1
// or 2. For "a", 1, 3, " b" the count goes 1, then 2, the blank yields to the break, and the
// result is "a", two newlines, "b".
std::string collapseWhitespace(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    int pending = 0;
    bool gap = false;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b == kLineBreak) {
            ++pending;
        } else if (b == kBlockBreak) {
            pending = std::max(pending, 1);
        } else if (b == kParagraphBreak) {
            pending = std::max(pending, 2);
        } else if (isSpaceByte(b)) {
            gap = true;
        } else if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
            // These two bytes are a no-break space in UTF-8; the extra step skips the second,
            // which would otherwise be copied as a stray byte.
            gap = true;
            ++i;
        } else {
            if (pending > 0) {
                if (!out.empty()) out.append(pending == 1 ? "\n" : "\n\n");
            } else if (gap && !out.empty()) {
                out.push_back(' ');
            }
            pending = 0;
            gap = false;
            out.push_back(static_cast<char>(b));
        }
        ++i;
    }
    return out;
}

} // namespace

std::string decodeEntities(std::string_view bytes) {
    if (bytes.find('&') == std::string_view::npos) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        char c = bytes[i];
        if (c != '&') {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t j = i + 1;
        // The limit keeps a long run of letters after '&' from being scanned to its end.
        while (j < bytes.size() && j - i <= 12 &&
               (isLetter(bytes[j]) || isDigit(bytes[j]) || bytes[j] == '#'))
            ++j;
        std::optional<char32_t> code;
        // A reference needs its semicolon and a name of 1 to 11 characters. For "&amp;" at 0, j
        // stops at 4, the name is "amp" and reading goes on at 5.
        if (j < bytes.size() && bytes[j] == ';' && j - i >= 2 && j - i <= 12) {
            std::string_view name = bytes.substr(i + 1, j - i - 1);
            code = name[0] == '#' ? numericValue(name) : entityCodePoint(name);
        }
        // Only the '&' is copied and the next byte is looked at afresh, so "AT&T" stays as it is
        // and the reference in "&&lt;" is still found.
        if (!code) {
            out.push_back('&');
            ++i;
            continue;
        }
        appendReference(out, *code);
        i = j + 1;
    }
    return out;
}

std::string htmlToText(std::string_view html) {
    std::string text = collapseWhitespace(decodeEntities(markupToMarkers(html)));
    // Checked at the end because the passes copy malformed byte sequences from the HTML unchanged.
    if (Utf8::isValid(text)) return text;
    return Utf8::repair(text).text;
}

} // namespace MailParse
