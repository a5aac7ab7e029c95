/*
 * Opens or creates the file, checks through the descriptor that it is a regular one and tries the
 * flock once, all in the constructor; the open descriptor then carries the lock until the
 * destructor.
 */
#include "foundation/ExclusiveLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

ExclusiveLock::ExclusiveLock(const QString& file, mode_t mode) {
    const QByteArray name = QFile::encodeName(file);
    constexpr int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; fd_ < 0 && attempt < 2; ++attempt) {
        // O_EXCL lets only one opener succeed as creator, which is what created() reports.
        fd_ = ::open(name.constData(), flags | O_CREAT | O_EXCL, mode);
        created_ = fd_ >= 0;
        if (fd_ < 0 && errno == EEXIST) fd_ = ::open(name.constData(), flags);
        if (fd_ < 0 && errno != ENOENT) return; // removed in between: try again once
    }
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
    int r;
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    held_ = r == 0;
    busy_ = r != 0 && errno == EWOULDBLOCK;
}

ExclusiveLock::~ExclusiveLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the flock
}
