// Content-Type and Content-Disposition parameters, RFC 2231 continuations included.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace MailParse {

// Parameters of `bytes` from `from` (the first ";" or the length): lower-case name -> text.
std::map<std::string, std::string> parseParams(std::string_view bytes, size_t from);

} // namespace MailParse
