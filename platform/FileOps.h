#pragma once
#include "platform/Injectable.h"

#include <sys/types.h>

namespace platform {

// The system calls through which the free-space files are written, one seam so tests can make
// any step fail. Each returns what its system call returns: -1 with errno set on failure.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual off_t seek(int fd, off_t offset, int whence) = 0;
    virtual ssize_t readAt(int fd, void* buffer, size_t size, off_t offset) = 0;
    virtual ssize_t write(int fd, const void* data, size_t size) = 0;
    virtual int sync(int fd) = 0;
    // Gives the unnamed file `fd` (opened with O_TMPFILE) the name `path`; an existing name is
    // never replaced (EEXIST).
    virtual int linkUnnamed(int fd, const char* path) = 0;
    virtual int close(int fd) = 0;
};

class PosixFileOps final : public FileOps {
public:
    int open(const char* path, int flags, mode_t mode) override;
    off_t seek(int fd, off_t offset, int whence) override;
    ssize_t readAt(int fd, void* buffer, size_t size, off_t offset) override;
    ssize_t write(int fd, const void* data, size_t size) override;
    int sync(int fd) override;
    int linkUnnamed(int fd, const char* path) override;
    int close(int fd) override;
};

using FileOpsSeam = Injectable<FileOps, PosixFileOps>;
inline FileOps& fileOps() {
    return FileOpsSeam::get();
}

} // namespace platform
