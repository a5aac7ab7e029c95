#pragma once
#include "foundation/History.h"

#include <QByteArray>
#include <QString>

// The history as a CSV file for a spreadsheet or for records: a header, then one line per row
// of the history views, oldest first, whatever filter the History tab shows. UTF-8 without a
// byte-order mark; every line ends with one line feed.
namespace HistoryCsv {

// "timestamp,type,detail,location" and its line feed.
QByteArray header();

// The line of one row: its stamp as stored, the kind's word, then its text and its location,
// both always quoted (an empty location is written as two quotation marks). A stamp that is not
// one is quoted too, and a quoted value that a spreadsheet would run as a formula begins with an
// apostrophe.
QByteArray line(const HistRow& row);

// Writes the header and the rows of every event of history.tsv to `path`, streamed: memory
// follows a line, not the history. The file is replaced in one step, so a write that fails
// leaves what was at `path` as it was. Blocking. False when it was not written.
bool write(const QString& path);

} // namespace HistoryCsv
