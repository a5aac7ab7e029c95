#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// exports.tsv: when each folder last went into an export. Append-only.
namespace ExportLog {

// One line per folder key, all with one time stamp and the export's message count.
// An empty list appends one empty line. Failures are ignored.
void append(const QStringList& keys, qint64 count);

// Folder key -> stamp of its latest line. Empty when the file is missing or unreadable.
QHash<QString, QString> lastByFolder();

} // namespace ExportLog
