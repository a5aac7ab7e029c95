#pragma once
#include <QDateTime>
#include <QString>

// Date texts of stored stamps ("yyyy-MM-dd HH:mm" in local time, perhaps followed by seconds), as
// every screen shows them: always English month names and a 24-hour clock, whatever the user's
// language, in the local time zone, with "now" from the platform clock.
namespace Fmt {

// "Today, HH:mm", "Yesterday, HH:mm", else the `stamp` form; a text that does not read as a
// stamp comes back unchanged.
QString when(const QString& stamp);
// `when` of the local date and time, seconds dropped.
QString when(const QDateTime& at);
// "MMM d, HH:mm" (no year, never the today or yesterday form); unchanged when it does not read.
QString stamp(const QString& stamp);

} // namespace Fmt
