/*
 * Answers each question with fresh system queries on the path, keeping nothing between calls. The
 * volume questions follow a symbolic link to its target, while isDataless() looks at the link
 * itself and so answers false for one.
 */
#include "platform/VolumeFacts.h"

#include <QFile>
#include <QStorageInfo>

#include <limits>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

namespace platform {

std::optional<qint64> LinuxVolumeFacts::availableBytes(const QString& path) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(path).constData(), &fs) != 0) return std::nullopt;
    // Multiplied in 128 bits because the product of two 64-bit counts can overflow; a result above
    // the qint64 maximum is capped to it.
    const unsigned __int128 bytes = (unsigned __int128)fs.f_bavail * fs.f_frsize;
    constexpr unsigned __int128 most = std::numeric_limits<qint64>::max();
    return qint64(bytes > most ? most : bytes);
}

std::optional<quint64> LinuxVolumeFacts::volumeId(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return quint64(st.st_dev);
}

std::optional<QString> LinuxVolumeFacts::fsType(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0) return std::nullopt;
    constexpr long msdosMagic = 0x4d44;
    if (long(fs.f_type) == msdosMagic) return QStringLiteral("msdos");
    const QString type = QString::fromUtf8(QStorageInfo(path).fileSystemType());
    if (type == u"vfat" || type == u"msdos") return QStringLiteral("msdos");
    if (type.isEmpty()) return std::nullopt;
    return type;
}

bool LinuxVolumeFacts::isDataless(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    // An empty file has no blocks either, hence the size test: 0 bytes gives false, 5000 bytes
    // with 0 blocks gives true.
    return S_ISREG(st.st_mode) && st.st_size > 0 && st.st_blocks == 0;
}

} // namespace platform
