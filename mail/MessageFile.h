// Reading a message file: regular files only, never blocking on a FIFO or device.
#pragma once

#include "base/RegularFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace MailParse::MessageFile {

struct Contents {
    std::string bytes;
    int64_t fileSize = 0;
};

// Up to `limit` bytes of the regular file at `path` (a symbolic link is not followed), or
// nothing when it is not a regular file, is empty, or cannot be read. A file over the limit is
// cut, or with `refuse` gives nothing.
std::optional<Contents> read(const std::filesystem::path& path, int64_t limit,
                             RegularFile::Over over = RegularFile::Over::truncate);

// The same from a descriptor open for reading.
std::optional<Contents> readOpen(int fd, int64_t limit,
                                 RegularFile::Over over = RegularFile::Over::truncate);

} // namespace MailParse::MessageFile
