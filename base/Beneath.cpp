/*
 * Opens a file by a relative path that must stay below a root folder. The path is normalised
 * first, then resolved by one openat2 call or, where that is not available, by opening each
 * component from the descriptor of the one before. Whichever way is taken, the opened descriptor
 * must prove to be a regular file before it is handed out.
 */
#include "base/Beneath.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Beneath {
namespace {

using Status = RegularFile::Contents::Status;

// O_NONBLOCK keeps the open from waiting on a FIFO, which can be recognised and refused only once
// it is open.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// A folder on the way is only passed through: no read permission is needed for it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Cleared once the kernel says it has no openat2 (older than 5.6, or a filter refuses it).
std::atomic<bool> kernelResolves{true};

Status statusOf(int error) {
    return error == ENOENT ? Status::missing : Status::unreadable;
}

// -1 with errno set when the file cannot be opened; ENOSYS when the kernel cannot do it.
int openResolved(int root, const std::string& relative) {
    open_how how{};
    how.flags = kFileFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0;; ++attempt) {
        const long fd = ::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        // EAGAIN: a rename raced the resolution; a few more tries, then it counts as refused.
        if (errno == EAGAIN && attempt < 8) continue;
        // ENOSYS is the one error that makes Root::open fall back to the walk, so a refused call
        // is turned into it.
        if (errno == EPERM || errno == E2BIG) errno = ENOSYS; // a filter that refuses the call
        return -1;
    }
}

// For "a/b/c.eml", opens "a" from the root, "b" from "a" and the file from "b". The path must be
// normalised already, since O_NOFOLLOW does not stop a ".." from climbing.
int openWalked(int root, const std::string& relative) {
    Descriptor folder(-1);
    int at = root;
    size_t start = 0;
    for (size_t slash; (slash = relative.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        Descriptor next(::openat(at, part.c_str(), kFolderFlags));
        if (next.get() < 0) return -1;
        // The next folder is opened before the previous one is replaced, because openat still
        // needs it as its base.
        folder = std::move(next);
        at = folder.get();
    }
    return ::openat(at, relative.c_str() + start, kFileFlags);
}

} // namespace

// "a/./b//c" becomes "a/b/c". A ".." is refused even where it would stay inside, as in "a/../b",
// and a path such as "." that leaves no component gives none.
std::optional<std::string> normalised(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' ||
        relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string out;
    size_t start = 0;
    // start may equal the size after a trailing slash; that last part is empty and is dropped.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

Root::Root(const std::filesystem::path& folder, Resolution resolution)
    : fd_(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), resolution_(resolution) {}

File Root::open(std::string_view relative) const {
    File file;
    const std::optional<std::string> path = normalised(relative);
    if (!isOpen() || !path) {
        file.result = Status::unreadable;
        return file;
    }
    const bool kernel =
        resolution_ == Resolution::kernel && kernelResolves.load(std::memory_order_relaxed);
    int fd = kernel ? openResolved(fd_.get(), *path) : openWalked(fd_.get(), *path);
    if (kernel && fd < 0 && errno == ENOSYS) {
        // The answer holds for the whole process, so later opens go straight to the walk. Relaxed
        // order is enough: a thread that still sees the old value just makes one more failing
        // call.
        kernelResolves.store(false, std::memory_order_relaxed);
        fd = openWalked(fd_.get(), *path);
    }
    if (fd < 0) {
        file.result = statusOf(errno);
        return file;
    }
    file.fd = Descriptor(fd);
    // The status comes from the descriptor, so it describes the file that was opened even if the
    // path now names another.
    if (::fstat(fd, &file.status) != 0 || !S_ISREG(file.status.st_mode)) {
        file.fd = Descriptor(-1);
        file.result = Status::unreadable;
        return file;
    }
    file.result = Status::ok;
    return file;
}

RegularFile::Contents Root::read(std::string_view relative, int64_t limit,
                                 RegularFile::Over over) const {
    const File file = open(relative);
    // Passes on why the open failed, with no bytes.
    if (!file.isOpen()) return {file.result, {}, 0};
    return RegularFile::readOpen(file.fd.get(), limit, over);
}

} // namespace Beneath
