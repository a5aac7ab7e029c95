#include "base/RegularFile.h"

#include "base/Descriptor.h"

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
    if (limit <= 0) limit = std::numeric_limits<int64_t>::max();
    struct stat st {};
    Contents::Status status{};
    Descriptor fd(openRegular(path, st, status));
    if (fd.get() < 0) return {status, {}, 0};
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
                if (over == Over::refuse && ::read(fd.get(), &more, 1) > 0) return unreadable();
                break;
            }
            contents.bytes.resize(
                static_cast<size_t>(std::min<int64_t>(limit, static_cast<int64_t>(got) + 65536)));
        }
        const ssize_t n =
            ::read(fd.get(), contents.bytes.data() + got, contents.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable();
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    contents.bytes.resize(got);
    contents.fileSize = std::max<int64_t>(contents.fileSize, static_cast<int64_t>(got));
    return contents;
}

Contents::Status forEachLine(const std::filesystem::path& path, int64_t limit, size_t maxLine,
                             const std::function<void(std::string_view)>& line) {
    struct stat st {};
    Contents::Status status{};
    Descriptor fd(openRegular(path, st, status));
    if (fd.get() < 0) return status;
    if (limit > 0 && st.st_size > limit) return Contents::Status::unreadable;
    constexpr size_t kBlock = 256 * 1024;
    std::string pending;   // the start of a line that continues in the next block
    bool skipping = false; // inside a line longer than maxLine
    std::string block(kBlock, '\0');
    int64_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd.get(), block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Contents::Status::unreadable;
        if (n == 0) break;
        total += n;
        if (limit > 0 && total > limit) return Contents::Status::unreadable; // grew meanwhile
        std::string_view rest(block.data(), size_t(n));
        for (size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
            const std::string_view piece = rest.substr(0, end);
            if (!skipping && pending.size() + piece.size() <= maxLine) {
                if (pending.empty()) {
                    line(piece);
                } else {
                    pending.append(piece);
                    line(pending);
                }
            }
            pending.clear();
            skipping = false;
            rest.remove_prefix(end + 1);
        }
        if (skipping || pending.size() + rest.size() > maxLine) {
            pending.clear();
            skipping = true;
        } else {
            pending.append(rest);
        }
    }
    if (!pending.empty()) line(pending);
    return Contents::Status::ok;
}

} // namespace RegularFile
