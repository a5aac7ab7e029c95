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

} // namespace

int open(const std::filesystem::path& path, Contents::Status& status) {
    // O_NONBLOCK: opening a FIFO never waits for a writer; the check on the descriptor then
    // refuses it, whatever was at the path a moment before.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        status = errno == ENOENT ? Contents::Status::missing : Contents::Status::unreadable;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        status = Contents::Status::unreadable;
        return -1;
    }
    status = Contents::Status::ok;
    return fd.release();
}

Contents read(const std::filesystem::path& path, int64_t limit, Over over) {
    if (limit <= 0) limit = std::numeric_limits<int64_t>::max();
    Contents::Status status = Contents::Status::missing;
    Descriptor fd(open(path, status));
    if (fd.get() < 0) return status == Contents::Status::missing ? Contents{} : unreadable();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return unreadable();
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

} // namespace RegularFile
