#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Whole-file and append writes with the guarantees the shared tables rely on.
namespace Files {

// Replaces the file in one step (temporary file, fsync, rename). False on any failure.
bool writeAtomic(const QString& path, const QByteArray& data);

// Appends `record` with one write on an O_APPEND descriptor, so concurrent writers never
// interleave or overwrite lines. Creates the file. False on any failure.
bool append(const QString& path, const QByteArray& record);

// The whole file, or nothing when it is missing or unreadable.
std::optional<QByteArray> read(const QString& path);

} // namespace Files

namespace Files {

// Renames without ever replacing an existing target (renameat2 RENAME_NOREPLACE).
bool renameNoReplace(const QString& from, const QString& to);

} // namespace Files
