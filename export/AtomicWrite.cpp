#include "export/AtomicWrite.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Written out once this much is pending.
constexpr qsizetype kChunk = 1 << 20;

// A full synchronisation of the file to the medium.
bool syncFile(int fd) {
    int r;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

// The folder's entry for the renamed file must reach the disk too. File systems that cannot
// synchronise a folder say so with EINVAL; that is no failure of the write.
bool syncFolder(const QByteArray& file) {
    const qsizetype slash = file.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : file.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = syncFile(fd) || errno == EINVAL;
    ::close(fd);
    return ok;
}

} // namespace

AtomicWrite::AtomicWrite(const QString& path)
    : target_(QFile::encodeName(path)), temp_(target_ + ".tmp") {
    fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

AtomicWrite::~AtomicWrite() {
    discard();
}

bool AtomicWrite::write(const QString& text) {
    if (fd_ < 0) return false;
    pending_ += text.toUtf8();
    return pending_.size() < kChunk || flush();
}

bool AtomicWrite::flush() {
    qsizetype done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.constData() + done, size_t(pending_.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            discard();
            return false;
        }
        done += n;
    }
    pending_.clear();
    return true;
}

bool AtomicWrite::commit() {
    if (fd_ < 0 || !flush()) return false;
    if (!syncFile(fd_)) {
        discard();
        return false;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || ::rename(temp_.constData(), target_.constData()) != 0) {
        ::unlink(temp_.constData());
        return false;
    }
    return syncFolder(target_);
}

void AtomicWrite::discard() {
    if (fd_ < 0) return;
    ::close(std::exchange(fd_, -1));
    ::unlink(temp_.constData());
}
