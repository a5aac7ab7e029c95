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

// The same from a descriptor open for reading, from its current offset; unreadable when it is
// not on a regular file. The caller keeps and closes the descriptor.
Contents readOpen(int fd, int64_t limit = 0, Over over = Over::truncate);

// A descriptor open for reading on the regular file at `path`, or -1 with `status` telling
// missing from unreadable, by the same rules as read(). The caller closes it.
int open(const std::filesystem::path& path, Contents::Status& status);

// Reads a regular file one "\n"-ended line at a time through one buffer, so memory follows the
// longest line, never the file. Opened as open() opens: a link is never followed and a FIFO
// never waited on. A line longer than `maxLine` bytes is skipped whole, without being held; a
// file larger than `limit` bytes (0: no limit), also one that grows past it while it is read,
// is unreadable.
class LineReader {
public:
    static constexpr size_t kDefaultMaxLine = size_t(1) << 20; // longer is damage, never a record

    explicit LineReader(const std::filesystem::path& path, size_t maxLine = kDefaultMaxLine,
                        int64_t limit = 0);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // ok while the file reads; a read error later makes it unreadable too.
    Contents::Status status() const { return status_; }

    // Starts reading at byte `offset` (call before the first next()); false when the file
    // cannot be read there.
    bool skip(int64_t offset);

    // The next line without its "\n", valid until the next call. The file's last piece comes
    // too when it has no final "\n" (then torn() is true). False at the end of the file or
    // after a read error.
    bool next(std::string_view& line);

    // Where the line next() gave last starts in the file.
    int64_t lineOffset() const { return lineOffset_; }
    // The line starting at byte `offset` (as lineOffset() told), read on its own, without moving
    // the reader; valid until the next call. False when no line within the cap is there.
    bool lineAt(int64_t offset, std::string_view& line);
    // The last line had no final "\n" (known once next() gave false, or gave that line).
    bool torn() const { return torn_; }
    // The file's size when it was opened.
    int64_t size() const { return size_; }
    // Lines skipped for being longer than the cap.
    int64_t overlong() const { return overlong_; }

private:
    bool fill();

    int fd_ = -1;
    Contents::Status status_ = Contents::Status::missing;
    size_t maxLine_;
    int64_t limit_;
    int64_t read_ = 0; // bytes read from the file
    std::string buffer_;
    size_t start_ = 0; // first unread byte of buffer_
    int64_t base_ = 0; // where buffer_ starts in the file
    int64_t lineOffset_ = 0;
    std::string lineAt_;
    bool eof_ = false;
    bool torn_ = false;
    int64_t overlong_ = 0;
    int64_t size_ = 0;
};

// Hands each line of the file to `line`, as LineReader reads them. Missing and unreadable as for
// LineReader; lines handed over before a read error stay handed over.
Contents::Status forEachLine(const std::filesystem::path& path, int64_t limit, size_t maxLine,
                             const std::function<void(std::string_view)>& line);

} // namespace RegularFile
