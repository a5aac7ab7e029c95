#include "platform/FileCopy.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

constexpr size_t kChunk = 4194304;

// The rest of the file by reads and writes; 0 or errno. The buffer is made once per thread and
// never cleared: after a kernel copy this is mostly one read that finds the end.
int copyByReads(int in, int out) {
    thread_local const std::unique_ptr<char[]> buffer =
        std::make_unique_for_overwrite<char[]>(kChunk);
    for (;;) {
        const ssize_t n = ::read(in, buffer.get(), kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!writeAll(out, buffer.get(), size_t(n))) return errno;
    }
}

// 0 or errno; falls back to reads when the kernel cannot copy between these file systems.
int copyData(int in, int out, off_t size) {
    off_t left = size;
    bool kernelCopied = false;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            const bool unsupported = error == EXDEV || error == EINVAL || error == ENOSYS ||
                                     error == EOPNOTSUPP || error == EBADF;
            if (kernelCopied || !unsupported) return error;
            return copyByReads(in, out);
        }
        if (n == 0) break; // the file shrank; whatever follows is read below
        kernelCopied = true;
        left -= n;
    }
    return copyByReads(in, out); // picks up growth since the size was taken
}

} // namespace

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

int copyFile(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    const int in = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return EINVAL; // a FIFO or device is never copied
    }
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = copyData(in, out, st.st_size);
    ::close(in);
    if (!error) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
        ::futimens(out, times);
    }
    if (::close(out) != 0 && !error) error = errno;
    if (error) ::unlink(target.constData());
    return error;
}

int syncFileSystem(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

void dropCached(int fd) {
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

} // namespace platform
