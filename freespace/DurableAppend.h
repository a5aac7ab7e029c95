#pragma once
#include <QByteArray>
#include <QString>

// The one way the ledger and the write-ahead log grow. Every step goes through the platform's
// file operations, so tests can make any of them fail.
namespace Cleanup {

// Appends `lines` (whole lines, each ending with a line feed) to the file at `path`:
// - a missing file appears in one step holding `header` (an unnamed file written, synced and
//   linked into place, never over an existing one; created exclusively where the file system
//   has no hard links), and its folder is synced;
// - an existing empty file gets `header` first, so no first row is taken for the header;
// - a torn last line (no final line feed) is closed with a line feed first, so it stays alone;
// - everything goes out in one write and is synced before the call returns.
// False when any step failed: the lines may then be in the file, but are not known to be safe.
bool durableAppend(const QString& path, const QByteArray& header, const QByteArray& lines);

// Syncs the folder that holds `path`, so a file just made there survives a crash.
bool syncFolderOf(const QString& path);

// True when the file exists, can be read, is not empty and its last byte is not a line feed.
// Reads only the last byte.
bool endsWithPartialLine(const QString& path);

} // namespace Cleanup
