#include "platform/FileOps.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

int PosixFileOps::open(const char* path, int flags, mode_t mode) {
    int fd;
    while ((fd = ::open(path, flags, mode)) < 0 && errno == EINTR) {
    }
    return fd;
}

off_t PosixFileOps::seek(int fd, off_t offset, int whence) {
    return ::lseek(fd, offset, whence);
}

ssize_t PosixFileOps::readAt(int fd, void* buffer, size_t size, off_t offset) {
    ssize_t n;
    while ((n = ::pread(fd, buffer, size, offset)) < 0 && errno == EINTR) {
    }
    return n;
}

ssize_t PosixFileOps::write(int fd, const void* data, size_t size) {
    ssize_t n;
    while ((n = ::write(fd, data, size)) < 0 && errno == EINTR) {
    }
    return n;
}

int PosixFileOps::sync(int fd) {
    return ::fsync(fd);
}

int PosixFileOps::linkUnnamed(int fd, const char* path) {
    // linkat() with AT_EMPTY_PATH needs a privilege; the descriptor's /proc entry does not.
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

int PosixFileOps::close(int fd) {
    // A close interrupted by a signal has released the descriptor already: never retry it.
    return ::close(fd);
}

} // namespace platform
