#pragma once
#include "freespace/CleanupCsv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The line-based free-space files (metadata, ledger, write-ahead log): one CSV record per
// physical line, so a damaged line damages only itself.
namespace Cleanup {

// Hands the record of each line to `record`, in file order, with bounded memory: blank lines,
// lines that are not valid UTF-8 and overlong lines are skipped one by one. False when the
// file is missing or unreadable. With `from`, only the lines from that byte offset on. The
// record's views hold until `record` returns.
bool forEachRecord(const QString& path, const std::function<void(const CsvRecord&)>& record,
                   qint64 from = 0);
bool forEachRecord(const QString& path, const std::function<void(const QStringList&)>& record,
                   qint64 from = 0);

// The number of lines from byte `from` on; 0 when the file cannot be read.
qsizetype countLines(const QString& path, qint64 from = 0);

// Appends one line per record by the durable append (`header` for a new or empty file). A
// record with a line feed in a field is refused with all the others (false, nothing written).
bool appendRecords(const QString& path, const QByteArray& header,
                   const QList<QStringList>& records);

} // namespace Cleanup
