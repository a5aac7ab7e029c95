#pragma once
#include <QString>

// The date texts of the archive's rows and reader, and the sender's name of a row. Month and
// day names are English; "today" and the time of day follow the local time zone and the
// program's clock.
namespace ArchiveFmt {

// A row's date: the time of day today, "Yesterday", the weekday within the last week, else the
// month and day (this year) or the month, day and year. A time not above 0 gives the first 16
// characters of `fallback` (the raw Date header).
QString rowDate(double secondsSince1970, const QString& fallback);

// The reader's date: the full date and the short time ("Saturday, March 14, 2026 at 9:30 AM"),
// or the whole `fallback` for a time not above 0.
QString longDate(double secondsSince1970, const QString& fallback);

// The name in a From header: the display name before "<" without quotes, else the address
// without its angle brackets, else the text of "ar.sender.none".
QString senderName(const QString& from);

} // namespace ArchiveFmt
