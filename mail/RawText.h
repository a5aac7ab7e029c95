// The end of a raw-text element (style, title, textarea and their kind), whose content a browser
// reads as text up to its end tag: one rule for the cleaner, the text of a body and the marks.
#pragma once

#include <string>
#include <string_view>

namespace MailParse {

// Where the text of the element `name` (lower-case ASCII) that starts at `from` ends: at the
// first "</name", in any case, followed by HTML white space, "/", ">" or the end of the text, as
// a browser's tokenizer reads it ("</stylex>" is text); the text's size when there is none.
size_t rawTextEnd(std::string_view text, size_t from, std::string_view name);
size_t rawTextEnd(std::u16string_view text, size_t from, std::string_view name);

// The position after the ">" of that end tag, or the end of the text.
size_t skipRaw(std::string_view bytes, size_t start, std::string_view name);

} // namespace MailParse
