#pragma once
#include <string_view>

namespace MailIndex {

// A Date header text as seconds since 1970-01-01 UTC; 0 when none of the accepted forms reads
// it. A trailing comment in parentheses (a zone name) is ignored.
double parseDate(std::string_view text);

} // namespace MailIndex
