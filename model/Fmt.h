#pragma once
#include <QString>

// Date texts of stored stamps, as every screen shows them.
namespace Fmt {

// "Today, HH:mm", "Yesterday, HH:mm", else "MMM d, HH:mm" in the user's language; a text that
// does not read as a "yyyy-MM-dd HH:mm" stamp comes back unchanged.
QString when(const QString& stamp);

} // namespace Fmt
