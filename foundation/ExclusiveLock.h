#pragma once
#include <QString>

#include <sys/types.h>

// An exclusive flock on a file, tried once without waiting and held while the object lives:
// another holder (a thread of this program or another process) makes held() false. The file
// is created when missing, never through a link or on a FIFO.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& file, mode_t mode = 0600);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return held_; }
    // Not held because another holder has it (not for a file that could not be made or opened).
    bool busy() const { return busy_; }
    // The file did not exist before this lock made it.
    bool created() const { return created_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
    bool created_ = false;
};
