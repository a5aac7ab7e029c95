#pragma once
#include <QString>

#include <cstddef>

namespace platform {

// Copies a regular file to a new file `to` (never replacing one), in the kernel where the two
// file systems allow it, else by reads and writes; keeps the modification time, synchronises
// the copy and drops it from the page cache, so a later read comes from the medium. Returns 0,
// or the errno of the failure with the partial copy removed.
int copyFileSynced(const QString& from, const QString& to);

// Writes all of `data`, retrying short writes and interruptions; false with errno set.
bool writeAll(int fd, const char* data, std::size_t size);

} // namespace platform
