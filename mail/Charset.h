// Bytes to text under a character-set name, with tolerant UTF-8 and UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace MailParse {

std::string utf8Tolerant(std::string_view bytes, bool lossyOK);
std::string decodeUTF16(std::string_view bytes, std::string_view hint);
// S and T with cedilla become the comma-below letters Romanian text means.
std::string romanianCommaBelow(std::string text);

} // namespace MailParse
