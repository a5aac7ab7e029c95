#pragma once
#include "platform/FileOps.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace platform {

// File operations that fail on command, for tests: a chosen call of a step fails with a chosen
// error, or the bytes written stop after a budget, as when the program dies in the middle of a
// write. Everything else reaches the real system calls. Installed for its lifetime.
class FileOpsDouble final : public FileOps {
public:
    enum class Step { open, seek, write, sync, link, count };

    FileOpsDouble() { FileOpsSeam::set(this); }
    ~FileOpsDouble() override { FileOpsSeam::set(nullptr); }

    // The `nth` call of `step` from now fails with `error`; `nth` 0: every call from now.
    void fail(Step step, int nth = 1, int error = EIO) {
        faults_[size_t(step)] = {nth == 0 ? 1 : nth, nth == 0, error};
    }
    // Only `bytes` more bytes reach the files: the write that crosses the budget is cut there,
    // later writes fail with ENOSPC. A negative budget: no limit.
    void cutAfter(long long bytes) { budget_ = bytes; }
    // Every fault and the budget cleared; the call counts kept.
    void clear() {
        faults_ = {};
        budget_ = -1;
    }
    int calls(Step step) const { return calls_[size_t(step)]; }

    int open(const char* path, int flags, mode_t mode) override {
        return failing(Step::open) ? -1 : real_.open(path, flags, mode);
    }
    off_t seek(int fd, off_t offset, int whence) override {
        return failing(Step::seek) ? -1 : real_.seek(fd, offset, whence);
    }
    ssize_t readAt(int fd, void* buffer, size_t size, off_t offset) override {
        return real_.readAt(fd, buffer, size, offset);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        if (failing(Step::write)) return -1;
        if (budget_ >= 0) {
            if (budget_ == 0) {
                errno = ENOSPC;
                return -1;
            }
            size = size_t(std::min<long long>(budget_, (long long)size));
        }
        const ssize_t n = real_.write(fd, data, size);
        if (n > 0 && budget_ >= 0) budget_ -= n;
        return n;
    }
    int sync(int fd) override { return failing(Step::sync) ? -1 : real_.sync(fd); }
    int linkUnnamed(int fd, const char* path) override {
        return failing(Step::link) ? -1 : real_.linkUnnamed(fd, path);
    }
    int close(int fd) override { return real_.close(fd); }

private:
    struct Fault {
        int countdown = 0; // calls left until the failing one; 0: none
        bool sticky = false;
        int error = 0;
    };

    bool failing(Step step) {
        ++calls_[size_t(step)];
        Fault& f = faults_[size_t(step)];
        if (f.countdown == 0 || --f.countdown > 0) return false;
        if (f.sticky) f.countdown = 1;
        errno = f.error;
        return true;
    }

    PosixFileOps real_;
    std::array<Fault, size_t(Step::count)> faults_{};
    std::array<int, size_t(Step::count)> calls_{};
    long long budget_ = -1;
};

} // namespace platform
