/*
 * Opens each folder once, hands out the same descriptor for it afterwards, and closes them all in
 * the destructor.
 */
#include "standin/OpenFolders.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

OpenFolders::~OpenFolders() {
    for (const int fd : std::as_const(fds_))
        ::close(fd);
}

int OpenFolders::open(const QString& folder, bool make) {
    if (const auto fd = fds_.constFind(folder); fd != fds_.constEnd()) return *fd;
    if (make && !QDir().mkpath(folder)) return -1;
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    // A failure is not remembered, so a later call tries the folder again.
    if (fd >= 0) fds_.insert(folder, fd);
    return fd;
}
