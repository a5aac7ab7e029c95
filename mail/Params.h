// Content-Type and Content-Disposition parameters, RFC 2231 continuations included.
#pragma once

#include "mail/MessageLimits.h"

#include <map>
#include <string>
#include <string_view>

namespace MailParse {

// Parameters of `bytes` from `from` (the first ";" or the length): lower-case name -> text.
// Each one read is counted off `limits`; those past them are left out (`limits` says so).
std::map<std::string, std::string> parseParams(std::string_view bytes, size_t from,
                                               MessageLimits& limits);
// The same for a parameter list alone: at most kMaxParams of it.
std::map<std::string, std::string> parseParams(std::string_view bytes, size_t from);

} // namespace MailParse
