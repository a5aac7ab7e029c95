// Reading a file that must be a regular file: a symbolic link is never followed and a FIFO or
// device is never waited on, so a special file put where a file is expected cannot hang or
// mislead the reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

// Hands each line of the file to `line` (without its line feed; the last one also when it has
// none), reading a block at a time, so memory stays bounded whatever the file's size. A line
// longer than `maxLine` bytes is skipped whole. A file larger than `limit` bytes is refused
// before anything is read. Missing and unreadable as for read(); lines handed over before a
// read error stay handed over.
Contents::Status forEachLine(const std::filesystem::path& path, int64_t limit, size_t maxLine,
                             const std::function<void(std::string_view)>& line);

} // namespace RegularFile
