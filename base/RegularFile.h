// Reading a file that must be a regular file: a symbolic link is never followed and a FIFO or
// device is never waited on, so a special file put where a file is expected cannot hang or
// mislead the reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace RegularFile {

struct Contents {
    enum class Status { ok, missing, unreadable };
    Status status = Status::missing;
    std::string bytes;
    int64_t fileSize = 0;
};

// What a file larger than the limit gives: its first `limit` bytes, or unreadable (then
// nothing past the limit is read).
enum class Over { truncate, refuse };

// The file's bytes, up to `limit` (0 or less: no limit). Missing only when nothing is at the
// path; a link, FIFO, device, folder or a read error is unreadable.
Contents read(const std::filesystem::path& path, int64_t limit = 0, Over over = Over::truncate);

// A descriptor open for reading on the regular file at `path`, or -1 with `status` telling
// missing from unreadable, by the same rules as read(). The caller closes it.
int open(const std::filesystem::path& path, Contents::Status& status);

} // namespace RegularFile
