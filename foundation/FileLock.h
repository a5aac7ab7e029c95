#pragma once
#include <QString>

#include <memory>
#include <mutex>

// Serialises read-modify-write of one shared file: an in-process mutex for the threads of this
// program and an flock on "<file>.lock" for the other processes (the headless run, the engine).
class FileLock {
public:
    explicit FileLock(const QString& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Whether the flock is had: not when the lock file could not be opened or locked.
    bool held() const { return held_; }

private:
    std::unique_lock<std::mutex> threadLock_;
    int fd_ = -1;
    bool held_ = false;
};
