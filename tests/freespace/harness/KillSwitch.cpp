/*
 * Installs itself as the process's file operations and forwards calls to the real ones, watching
 * for the one armed write. Opening or linking ties a descriptor to a file name; a write is
 * compared by that name and its bytes, and whatever must happen later waits in pending_ for the
 * next write or sync of the same descriptor. A sync that succeeds notes the file's size, which
 * syncedSize looks up.
 */
#include "tests/freespace/harness/KillSwitch.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace crash {

void die() {
    ::_exit(kKilled);
}

KillSwitch::KillSwitch(bool realSync) : realSync_(realSync) {
    platform::FileOpsSeam::set(this);
}

KillSwitch::~KillSwitch() {
    platform::FileOpsSeam::set(nullptr);
}

void KillSwitch::arm(const FilePoint& point) {
    point_ = point;
    seen_ = 0;
    fired_ = false;
    pending_.clear();
}

void KillSwitch::disarm() {
    point_.reset();
    pending_.clear();
}

qint64 KillSwitch::syncedSize(const QString& path) const {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    // Keyed by device and inode, not by name, so the size is still found after the file was
    // renamed.
    return synced_.value({quint64(st.st_dev), quint64(st.st_ino)}, 0);
}

int KillSwitch::open(const char* path, int flags, mode_t mode) {
    const int fd = real_.open(path, flags, mode);
    if (fd >= 0) names_.insert(fd, QFileInfo(QFile::decodeName(path)).fileName());
    return fd;
}

off_t KillSwitch::seek(int fd, off_t offset, int whence) {
    return real_.seek(fd, offset, whence);
}

ssize_t KillSwitch::readAt(int fd, void* buffer, size_t size, off_t offset) {
    return real_.readAt(fd, buffer, size, offset);
}

// Counts while it compares, so it must run once per write: with occurrence 2 the first fitting
// write raises seen_ to 1 and passes, the second raises it to 2 and is chosen.
bool KillSwitch::matches(int fd, const char* data, size_t size) {
    if (!point_ || fired_ || names_.value(fd) != point_->match.file) return false;
    if (!point_->match.marker.isEmpty() &&
        !QByteArrayView(data, qsizetype(size)).contains(point_->match.marker))
        return false;
    return ++seen_ == point_->match.occurrence;
}

ssize_t KillSwitch::write(int fd, const void* data, size_t size) {
    if (auto p = pending_.find(fd); p != pending_.end() && p->write) {
        errno = *p->write;
        p->write.reset();
        return -1;
    }
    if (!matches(fd, static_cast<const char*>(data), size)) return real_.write(fd, data, size);
    fired_ = true;
    const FilePoint& point = *point_;
    qint64 part = point.bytes < 0 ? qint64(size) + point.bytes : point.bytes;
    // At least one byte is held back: of 100 bytes, -1 gives 99, and 250 is cut to 99 as well.
    part = std::clamp<qint64>(part, 0, qint64(size) - 1);
    switch (point.action) {
    case Action::dieBefore:
        die();
    case Action::dieCut:
        if (part > 0) real_.write(fd, data, size_t(part));
        die();
    case Action::failWrite:
        if (part == 0) {
            errno = point.error;
            return -1;
        }
        // The short count returned below is not an error yet; the caller meets the error when it
        // writes the rest to this descriptor.
        pending_[fd].write = point.error;
        return real_.write(fd, data, size_t(part));
    case Action::dieAfterSync:
        pending_[fd].dieAfterSync = true;
        break;
    case Action::failSync:
        pending_[fd].sync = point.error;
        break;
    }
    return real_.write(fd, data, size);
}

int KillSwitch::sync(int fd) {
    // Taken out of the table, so a chosen failure hits one sync only; that sync returns before any
    // size is recorded.
    Pending pending = pending_.take(fd);
    if (pending.sync) {
        errno = *pending.sync;
        return -1;
    }
    if (realSync_ && real_.sync(fd) != 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0) synced_.insert({quint64(st.st_dev), quint64(st.st_ino)}, st.st_size);
    if (pending.dieAfterSync) die();
    return 0;
}

int KillSwitch::linkUnnamed(int fd, const char* path) {
    const int made = real_.linkUnnamed(fd, path);
    if (made == 0) names_.insert(fd, QFileInfo(QFile::decodeName(path)).fileName());
    return made;
}

int KillSwitch::close(int fd) {
    // The system reuses descriptor numbers: a name left here would match writes to the next file
    // that gets this number.
    names_.remove(fd);
    pending_.remove(fd);
    return real_.close(fd);
}

} // namespace crash
