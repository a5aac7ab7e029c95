// HTML character references: the entity names the decoder knows and the Windows-1252 remap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace MailParse {

std::optional<char32_t> entityCodePoint(std::string_view name);
// The character Windows-1252 gives a numeric reference in 0x80-0x9F, as browsers do.
std::optional<char32_t> cp1252High(char32_t value);

} // namespace MailParse
