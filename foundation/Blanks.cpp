/*
 * Trims by narrowing the view from both ends without copying, so the result is valid only while
 * the caller's text is.
 */
#include "foundation/Blanks.h"

namespace Blanks {
namespace {

bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QStringView trim(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

} // namespace Blanks
