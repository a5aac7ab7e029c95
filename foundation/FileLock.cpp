#include "foundation/FileLock.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::mutex& mutexFor(const QString& file) {
    static std::mutex registryMutex;
    static QHash<QString, std::shared_ptr<std::mutex>> registry;
    std::lock_guard guard(registryMutex);
    auto& slot = registry[file];
    if (!slot) slot = std::make_shared<std::mutex>();
    return *slot;
}

} // namespace

FileLock::FileLock(const QString& file) : threadLock_(mutexFor(file)) {
    const QByteArray lockPath = QFile::encodeName(file + QStringLiteral(".lock"));
    // Never through a link, never waiting on a FIFO put in its place.
    fd_ =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd_ < 0) return; // no folder yet: the write that follows fails on its own
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    held_ = locked == 0;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the flock
}
