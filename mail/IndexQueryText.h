#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace MailIndex {

// The FTS5 match expression for the user's words: each word quoted, the last one a prefix, all
// required. None when no usable word is left. Words hold only letters, digits and marks, so the
// user's text can never change the structure of the expression.
std::optional<std::string> ftsQuery(std::string_view text);

// White space and line breaks folded to single spaces, none at either end.
std::string collapse(std::string_view text);

} // namespace MailIndex
