// The end of a raw-text element (style, title, textarea and their kind), whose content a browser
// reads as text up to its end tag: one rule for the cleaner, the text of a body and the marks.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace MailParse {

// Elements the safe HTML cleaner removes with their content, up to their end tag as skipRaw
// finds it.
inline constexpr std::array<std::string_view, 6> removedWithContent{
    "script", "iframe", "object", "applet", "noembed", "frameset"};

// Whether the view never shows the content of the element `name` (lower-case ASCII), as it parses
// with scripting off: the cleaner removes it, or the browser hides it (title, style, noframes,
// template). noscript content is shown.
bool unshownContent(std::string_view name);

// Where the text of the element `name` (lower-case ASCII) that starts at `from` ends: at the
// first "</name", in any case, followed by HTML white space, "/", ">" or the end of the text, as
// a browser's tokenizer reads it ("</stylex>" is text); the text's size when there is none.
size_t rawTextEnd(std::string_view text, size_t from, std::string_view name);
size_t rawTextEnd(std::u16string_view text, size_t from, std::string_view name);

// The position after the ">" of that end tag, or the end of the text.
size_t skipRaw(std::string_view bytes, size_t start, std::string_view name);

} // namespace MailParse
