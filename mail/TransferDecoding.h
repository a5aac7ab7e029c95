// Base64 and quoted-printable, each with a counting form that never allocates the output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mail/MailParse.h"

namespace MailParse {

// Quoted-printable over [from, to). With emit false only the count is returned; with emit
// true the decoded bytes are appended to `into`. One function, so the size always equals the
// decoded length.
int64_t qpProcess(std::string_view buffer, size_t from, size_t to, bool emit, std::string& into);

} // namespace MailParse
