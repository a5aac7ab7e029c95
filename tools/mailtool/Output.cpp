/*
 * Turns untrusted text into JSON literals or terminal output. Both public functions walk the text
 * through forEachCharacter, which decodes it and marks ill-formed bytes, and differ only in what
 * they write for each character. Nothing is kept between calls.
 */
#include "tools/mailtool/Output.h"

#include "mail/Utf8.h"

#include <cstdio>

namespace mailtool {
namespace {

using MailParse::Utf8::sequenceLength;

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Hands `each` every character of `text` (U+FFFD for each ill-formed byte) with its bytes.
template <class Each> void forEachCharacter(std::string_view text, Each each) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = sequenceLength(text, i);
        // A length of 0 marks an ill-formed byte. Exactly one byte is then consumed, so the loop
        // advances and decoding resumes at the next byte: FF 61 yields U+FFFD and then "a".
        if (length == 0) {
            each(U'\uFFFD', text.substr(i, 1), false);
            ++i;
            continue;
        }
        // Decoding gets its own copy of the index; i moves only by the length already found.
        size_t next = i;
        const char32_t c = MailParse::Utf8::next(text, next);
        each(c, text.substr(i, length), true);
        i += length;
    }
}

std::string hex(const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    forEachCharacter(text, [&](char32_t c, std::string_view bytes, bool valid) {
        if (!valid)
            out += "\xEF\xBF\xBD";
        else if (c == '"' || c == '\\')
            out += {'\\', static_cast<char>(c)};
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (isControl(c))
            out += hex("\\u%04x", static_cast<unsigned>(c));
        else
            out += bytes;
    });
    return out + "\"";
}

std::string shown(std::string_view text, Lines lines) {
    std::string out;
    out.reserve(text.size());
    forEachCharacter(text, [&](char32_t c, std::string_view bytes, bool valid) {
        if (!valid)
            out += hex("\\x%02x", static_cast<unsigned char>(bytes[0]));
        else if (lines == Lines::kept && (c == '\n' || c == '\t'))
            out += bytes;
        else if (c < 0x20 || c == 0x7F)
            out += hex("\\x%02x", static_cast<unsigned>(c));
        else if (isControl(c))
            out += hex("\\u%04x", static_cast<unsigned>(c));
        else
            out += bytes;
    });
    return out;
}

} // namespace mailtool
