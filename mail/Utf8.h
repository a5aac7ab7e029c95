// Small UTF-8 helpers shared by the decoders.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace MailParse::Utf8 {

// Length of the well-formed sequence starting at bytes[i], or 0 when it is ill-formed
// (overlong forms, surrogates and values above U+10FFFF included).
size_t sequenceLength(std::string_view bytes, size_t i);

bool isValid(std::string_view bytes);

struct Repaired {
    std::string text;
    size_t replacements = 0;
};

// Every maximal ill-formed subpart becomes one U+FFFD, as the Unicode standard recommends.
Repaired repair(std::string_view bytes);

void appendCodePoint(std::string& out, char32_t c);

// Reads the code point at bytes[i] of valid UTF-8 and advances i.
char32_t next(std::string_view text, size_t& i);

std::string fromLatin1(std::string_view bytes);

// Removes characters with the Unicode White_Space property from both ends of valid UTF-8.
std::string trimWhitespace(std::string_view text);
bool isAllWhitespace(std::string_view text);

} // namespace MailParse::Utf8
