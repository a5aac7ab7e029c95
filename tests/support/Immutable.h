#pragma once
// Sets or clears the immutable flag of a file or folder, which stops even the super-user from
// changing it (whom permissions do not stop). False when it cannot be done here.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

inline bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// Makes the folder's entries and the folder itself impossible to change (immutable for the
// super-user), or changeable again. False when it cannot be done here.
inline bool freezeFolder(const QString& folder, bool on) {
    const auto flag = [on](const QString& path) {
        if (::geteuid() != 0)
            return ::chmod(QFile::encodeName(path).constData(),
                           on ? 0555 : (QFileInfo(path).isDir() ? 0755 : 0644)) == 0;
        return setImmutable(path, on);
    };
    bool done = true;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        done = flag(entry.filePath()) && done;
    return flag(folder) && done;
}

} // namespace testing_support
