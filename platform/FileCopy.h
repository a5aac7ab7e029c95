#pragma once
#include <QString>

#include <cstddef>

namespace platform {

// Copies a regular file (never through a link) to a new file `to` (never replacing one), in the
// kernel where the two file systems allow it, else by reads and writes; keeps the modification
// time. The copy is not yet on the medium: syncFileSystem() makes a whole run of copies durable
// at once. Returns 0, or the errno of the failure with the partial copy removed.
int copyFile(const QString& from, const QString& to);

// Writes everything the file system that holds `path` keeps in memory to its medium: file
// contents, folders and names. 0, or the errno of the failure (a write-back error included).
int syncFileSystem(const QString& path);

// Drops the cached pages of an open file whose contents are on the medium already, so what is
// read next comes from the medium.
void dropCached(int fd);

// Writes all of `data`, retrying short writes and interruptions; false with errno set.
bool writeAll(int fd, const char* data, std::size_t size);

} // namespace platform
