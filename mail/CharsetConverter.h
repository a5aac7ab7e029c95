// Character-set conversion through ICU, one converter cache per thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace MailParse::CharsetConverter {

// A name from mail text may reach the converter only when it is 1 to 40 bytes of
// [A-Za-z0-9._:+-]: ICU reads "," as the start of converter options.
bool isSafeName(std::string_view name);

// Whether ICU knows the name as a registered (IANA, MIME or Windows) character-set name.
bool isKnownIanaName(std::string_view name);

// The bytes as UTF-8 text, or nothing when the name is unsafe or unknown, or when the converter
// meets a byte sequence its character set leaves undefined or illegal.
std::optional<std::string> toUtf8(std::string_view name, std::string_view bytes);

} // namespace MailParse::CharsetConverter
