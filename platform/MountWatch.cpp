#include "platform/MountWatch.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

MountInfoWatch::MountInfoWatch(const QString& path) {
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    table_ = readTable();
    // A mount table change shows as an exceptional condition (POLLPRI) on the open file.
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, &MountInfoWatch::flagged);
}

MountInfoWatch::~MountInfoWatch() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

QByteArray MountInfoWatch::readTable() {
    QByteArray all;
    if (::lseek(fd_, 0, SEEK_SET) < 0) return all;
    char chunk[8192];
    while (true) {
        const ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got <= 0) break;
        all.append(chunk, got);
    }
    return all;
}

void MountInfoWatch::flagged() {
    // Reading the table again also acknowledges the change.
    QByteArray now = readTable();
    if (now == table_) return;
    table_ = std::move(now);
    emit changed();
}

} // namespace platform
