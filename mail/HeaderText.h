// Byte helpers shared by header decoding and the message parser.
#pragma once

#include <string>
#include <string_view>

namespace MailParse {

// Drops every byte up to 0x20 from both ends.
std::string_view trimmed(std::string_view bytes);
// UTF-8 when valid, else ISO-8859-1.
std::string looseString(std::string_view bytes);
std::string lowerAscii(std::string_view text);

} // namespace MailParse
