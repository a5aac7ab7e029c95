#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// Reading run.lock, the file a running engine keeps: engine pid, mode, parent pid and parent
// start time, TAB-separated on one line.
namespace RunLock {

// The file's fields: the whole text trimmed of white space and line breaks, split at TAB.
// None when the file is missing, unreadable, longer than a few lines or not UTF-8.
std::optional<QStringList> fields(const QString& path);

// A process id field: surrounding spaces dropped, then an optional "+" or "-" and decimal
// digits that fit 32 bits. None for anything else.
std::optional<qint32> pid(const QString& field);

} // namespace RunLock
