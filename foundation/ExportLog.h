#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// exports.tsv: when each folder last went into an export. Append-only.
namespace ExportLog {

// One line per folder key, all with one time stamp and the export's message count, in one
// write. An empty list appends one empty line. False when it was not written.
bool append(const QStringList& keys, qint64 count);

// Whether the lines append() writes for `keys` and `count` are in the file after byte `from`.
bool holds(const QStringList& keys, qint64 count, qint64 from);

// Folder key -> stamp of its latest line. Empty when the file is missing or unreadable.
QHash<QString, QString> lastByFolder();

} // namespace ExportLog
