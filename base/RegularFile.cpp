#include "base/RegularFile.h"

#include "base/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {
namespace {

Contents unreadable() {
    return {Contents::Status::unreadable, {}, 0};
}

// Opens a regular file for reading; its size goes to `st`. O_NONBLOCK: opening a FIFO never
// waits for a writer; the check on the descriptor then refuses it, whatever was at the path a
// moment before.
// -1 when it cannot be, with `status` telling missing from unreadable.
int openRegular(const std::filesystem::path& path, struct stat& st, Contents::Status& status) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        status = errno == ENOENT ? Contents::Status::missing : Contents::Status::unreadable;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        status = Contents::Status::unreadable;
        return -1;
    }
    status = Contents::Status::ok;
    return fd;
}

} // namespace

int open(const std::filesystem::path& path, Contents::Status& status) {
    struct stat st {};
    return openRegular(path, st, status);
}

Contents read(const std::filesystem::path& path, int64_t limit, Over over) {
    Contents::Status status{};
    Descriptor fd(open(path, status));
    if (fd.get() < 0) return {status, {}, 0};
    return readOpen(fd.get(), limit, over);
}

Contents readOpen(int fd, int64_t limit, Over over) {
    if (limit <= 0) limit = std::numeric_limits<int64_t>::max();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return unreadable();
    if (over == Over::refuse && st.st_size > limit) return unreadable();
    Contents contents{Contents::Status::ok, {}, static_cast<int64_t>(st.st_size)};
    // The file may grow or shrink while it is read: read to its end, up to the limit.
    const auto wanted = static_cast<size_t>(std::min<int64_t>(limit, st.st_size));
    contents.bytes.resize(wanted);
    size_t got = 0;
    for (;;) {
        if (got == contents.bytes.size()) {
            if (static_cast<int64_t>(got) >= limit) {
                // Grown past the limit while it was read?
                char more = 0;
                if (over == Over::refuse && ::read(fd, &more, 1) > 0) return unreadable();
                break;
            }
            // Most files end where fstat said: a small probe finds that without zero-filling
            // (and faulting in) a large buffer first.
            char probe[512];
            const ssize_t n = ::read(fd, probe,
                                     size_t(std::min<int64_t>(limit - static_cast<int64_t>(got),
                                                              static_cast<int64_t>(sizeof probe))));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return unreadable();
            if (n == 0) break;
            contents.bytes.append(probe, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
            if (static_cast<int64_t>(got) >= limit) continue;
            contents.bytes.resize(
                static_cast<size_t>(std::min<int64_t>(limit, static_cast<int64_t>(got) + 65536)));
        }
        const ssize_t n = ::read(fd, contents.bytes.data() + got, contents.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable();
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    contents.bytes.resize(got);
    contents.fileSize = std::max<int64_t>(contents.fileSize, static_cast<int64_t>(got));
    return contents;
}

LineReader::LineReader(const std::filesystem::path& path, size_t maxLine, int64_t limit)
    : maxLine_(maxLine), limit_(limit) {
    struct stat st {};
    fd_ = openRegular(path, st, status_);
    if (fd_ < 0) return;
    size_ = st.st_size;
    if (limit_ > 0 && size_ > limit_) status_ = Contents::Status::unreadable;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::skip(int64_t offset) {
    if (status_ != Contents::Status::ok || ::lseek(fd_, off_t(offset), SEEK_SET) < 0) return false;
    buffer_.clear();
    start_ = 0;
    base_ = offset;
    return true;
}

bool LineReader::lineAt(int64_t offset, std::string_view& line) {
    constexpr size_t kStep = 4096;
    if (status_ != Contents::Status::ok || offset < 0) return false;
    lineAt_.clear();
    while (lineAt_.size() <= maxLine_) {
        const size_t had = lineAt_.size();
        lineAt_.resize(had + kStep);
        ssize_t n;
        do {
            n = ::pread(fd_, lineAt_.data() + had, kStep, off_t(offset + int64_t(had)));
        } while (n < 0 && errno == EINTR);
        lineAt_.resize(had + size_t(std::max<ssize_t>(n, 0)));
        const size_t end = lineAt_.find('\n', had);
        if (end != std::string::npos || n <= 0) {
            const size_t size = end != std::string::npos ? end : lineAt_.size();
            if (n < 0 || size > maxLine_ || (n == 0 && size == 0)) return false;
            line = std::string_view(lineAt_).substr(0, size);
            return true;
        }
    }
    return false;
}

// Appends up to one chunk to the buffer; false at the end of the file or on an error.
bool LineReader::fill() {
    constexpr int64_t kChunk = 65536, kMinChunk = 4096;
    if (eof_ || fd_ < 0) return false;
    if (start_ > 0) {
        buffer_.erase(0, start_);
        base_ += int64_t(start_);
        start_ = 0;
    }
    const size_t had = buffer_.size();
    // No more than the file holds by its size at opening (a small file is not given a large
    // zero-filled buffer); a file grown since is read on by the next call.
    const int64_t left = size_ - (base_ + int64_t(had));
    const size_t chunk = size_t(std::clamp<int64_t>(left, kMinChunk, kChunk));
    buffer_.resize(had + chunk);
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data() + had, chunk);
    } while (n < 0 && errno == EINTR);
    buffer_.resize(had + size_t(std::max<ssize_t>(n, 0)));
    if (n > 0) read_ += n;
    if (n < 0 || (limit_ > 0 && read_ > limit_)) // grown past the limit meanwhile
        status_ = Contents::Status::unreadable;
    if (n <= 0) eof_ = true;
    return n > 0 && status_ == Contents::Status::ok;
}

bool LineReader::next(std::string_view& line) {
    if (status_ != Contents::Status::ok) return false;
    bool skipping = false;
    size_t scanned = 0; // bytes after start_ known to hold no "\n"
    for (;;) {
        const size_t end = buffer_.find('\n', start_ + scanned);
        if (end != std::string::npos) {
            const size_t from = start_;
            start_ = end + 1;
            scanned = 0;
            if (!skipping && end - from > maxLine_) ++overlong_;
            if (skipping || end - from > maxLine_) { // dropped whole: the next line follows
                skipping = false;
                continue;
            }
            line = std::string_view(buffer_).substr(from, end - from);
            lineOffset_ = base_ + int64_t(from);
            return true;
        }
        scanned = buffer_.size() - start_;
        if (scanned > maxLine_) {
            if (!skipping) ++overlong_;
            skipping = true;
            base_ += int64_t(buffer_.size());
            buffer_.clear();
            start_ = 0;
            scanned = 0;
        }
        if (fill()) continue;
        if (status_ != Contents::Status::ok) return false;
        // The end of the file: what is left is a last line without its "\n".
        const size_t rest = buffer_.size() - start_;
        if (rest > 0 || skipping) torn_ = true;
        if (rest > maxLine_ && !skipping) ++overlong_;
        const bool give = rest > 0 && rest <= maxLine_ && !skipping;
        if (give) {
            line = std::string_view(buffer_).substr(start_);
            lineOffset_ = base_ + int64_t(start_);
        }
        start_ = buffer_.size(); // kept until the next call, which finds nothing more
        return give;
    }
}

Contents::Status forEachLine(const std::filesystem::path& path, int64_t limit, size_t maxLine,
                             const std::function<void(std::string_view)>& line) {
    LineReader reader(path, maxLine, limit);
    for (std::string_view text; reader.next(text);)
        line(text);
    return reader.status();
}

} // namespace RegularFile
