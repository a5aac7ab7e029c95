// What the tool prints. Subjects, names, bodies and paths come from mail and from file names, so
// they reach a terminal or a JSON reader only through these: no byte of theirs can drive a
// terminal (escape sequences, clipboard writes, window titles) or break the JSON.
#pragma once

#include <string>
#include <string_view>

namespace mailtool {

// A JSON string literal that always parses: bytes that are not UTF-8 become U+FFFD, and control
// characters (C0, DEL and C1) are written as \u escapes.
std::string jsonString(std::string_view text);

enum class Lines { one, kept };

// Text for a terminal: control characters and bytes that are not UTF-8 written as "\x1b" (a
// byte) or "\u009b" (a C1 character); with Lines::kept, line feeds and tabs stay as they are.
std::string shown(std::string_view text, Lines lines = Lines::one);

} // namespace mailtool
