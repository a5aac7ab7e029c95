#pragma once
#include <QString>

// Cutting text where a reader sees a character end: never inside a grapheme cluster, so never
// between the halves of a surrogate pair or a letter and its accents.
namespace Graphemes {

// The first `n` user-perceived characters of `text` (all of it when it has no more).
QString first(const QString& text, int n);

} // namespace Graphemes
