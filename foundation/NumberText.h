#pragma once
#include <QString>

namespace NumberText {

// `n` in the decimal style of the user's locale, with grouping separators; plain decimal digits
// when the locale gives nothing.
QString local(qint64 n);

} // namespace NumberText
