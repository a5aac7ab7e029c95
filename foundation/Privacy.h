#pragma once
#include <QString>

// Keeps personal data out of text that leaves the machine or quotes the engine's raw answer.
namespace Privacy {

// E-mail addresses, paths (to the end of their line) and the user's login and full names
// replaced by fixed markers.
QString scrub(const QString& text);

// The text trimmed when it is a short plain token (1 to 24 ASCII letters, digits, "-", "_");
// otherwise "".
QString token(const QString& text);

} // namespace Privacy
