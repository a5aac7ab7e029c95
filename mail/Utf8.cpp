/*
 * Checks, repairs, reads and trims UTF-8. Checking and repairing both rest on maximalSubpart, so
 * they agree on what is well-formed. Reading and trimming do not check continuation bytes, so text
 * of unknown origin has to pass isValid or repair first.
 */
#include "mail/Utf8.h"

#include <unicode/uchar.h>

namespace MailParse::Utf8 {

namespace {

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The accepted range of the second byte after a lead byte (Unicode Table 3-7).
bool secondByteOk(unsigned char lead, unsigned char b) {
    // E0 and F0 have a raised lower limit that shuts out overlong forms; ED stops before the
    // surrogates and F4 before values above U+10FFFF.
    if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
    if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
    if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
    if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
    return isContinuation(b);
}

size_t expectedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Continuation bytes, C0, C1 and F5 to FF cannot start a sequence.
    return 0;
}

// Number of bytes from i that form a valid prefix of a sequence (at least 1).
size_t maximalSubpart(std::string_view bytes, size_t i, size_t& need) {
    auto lead = static_cast<unsigned char>(bytes[i]);
    need = expectedLength(lead);
    // An impossible lead byte also returns 1, so callers must test need for 0 to tell it from
    // ASCII.
    if (need <= 1) return 1;
    size_t n = 1;
    while (n < need && i + n < bytes.size()) {
        auto b = static_cast<unsigned char>(bytes[i + n]);
        // Only the second byte has limits that depend on the lead. E2 82 41 stops with n = 2 of 3,
        // so repair writes one U+FFFD and then reads "A" afresh.
        if (n == 1 ? !secondByteOk(lead, b) : !isContinuation(b)) break;
        ++n;
    }
    return n;
}

bool isWhiteSpace(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

// Start of the code point that ends at text[end - 1] in valid UTF-8.
size_t previousStart(std::string_view text, size_t end) {
    // Needs end > 0, or the subtraction wraps around.
    size_t i = end - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(text[i])))
        --i;
    return i;
}

} // namespace

size_t sequenceLength(std::string_view bytes, size_t i) {
    size_t need = 0;
    size_t n = maximalSubpart(bytes, i, need);
    return need != 0 && n == need ? n : 0;
}

bool isValid(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t n = sequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

Repaired repair(std::string_view bytes) {
    Repaired r;
    // A single bad byte grows to three, so this is a first estimate and not an upper bound.
    r.text.reserve(bytes.size() + bytes.size() / 2);
    size_t i = 0;
    while (i < bytes.size()) {
        size_t need = 0;
        size_t n = maximalSubpart(bytes, i, need);
        if (need != 0 && n == need) {
            r.text.append(bytes.substr(i, n));
        } else {
            r.text.append("\xEF\xBF\xBD");
            ++r.replacements;
        }
        i += n;
    }
    return r;
}

void appendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t next(std::string_view text, size_t& i) {
    auto lead = static_cast<unsigned char>(text[i]);
    size_t n = expectedLength(lead);
    // A byte that starts no sequence, or a sequence cut off by the end, is returned as its plain
    // byte value; moving on by one keeps callers' loops going and reads within the text.
    if (n <= 1 || i + n > text.size()) {
        ++i;
        return lead;
    }
    // Strips the length marker from the lead: 5 payload bits remain for two bytes, 4 for three and
    // 3 for four.
    char32_t c = lead & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    return c;
}

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    // Latin-1 values stop at 0xFF, which takes two bytes.
    out.reserve(bytes.size() * 2);
    for (char b : bytes)
        appendCodePoint(out, static_cast<unsigned char>(b));
    return out;
}

std::string trimWhitespace(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t i = begin;
        if (!isWhiteSpace(next(text, i))) break;
        begin = i;
    }
    size_t end = text.size();
    // Stopping at begin makes text of nothing but whitespace come out empty.
    while (end > begin) {
        size_t start = previousStart(text, end);
        size_t i = start;
        if (!isWhiteSpace(next(text, i))) break;
        end = start;
    }
    return std::string(text.substr(begin, end - begin));
}

bool isAllWhitespace(std::string_view text) {
    size_t i = 0;
    while (i < text.size())
        if (!isWhiteSpace(next(text, i))) return false;
    // Empty text counts as all whitespace.
    return true;
}

} // namespace MailParse::Utf8
