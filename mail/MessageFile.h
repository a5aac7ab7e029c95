// Reading a message file: regular files only, never blocking on a FIFO or device.
#pragma once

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
// nothing when it is not a regular file, is empty, or cannot be read.
std::optional<Contents> read(const std::filesystem::path& path, int64_t limit);

// The size of the regular file at `path`, or nothing.
std::optional<int64_t> size(const std::filesystem::path& path);

} // namespace MailParse::MessageFile
