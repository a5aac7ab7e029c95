/*
 * Answers space and identity questions for a path that may not exist yet: it walks up to an
 * existing folder, then hands that name to statvfs or stat.
 */
#include "platform/FreeSpace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <limits>

namespace platform {

QString nearestExisting(const QString& path) {
    QString at = QDir::cleanPath(path);
    // With only "/data" present, "/data/a/b" becomes "/data/a", then "/data".
    while (!at.isEmpty() && at != u"/" && at != u"." && !QFileInfo::exists(at))
        at = QFileInfo(at).path();
    return at;
}

std::optional<qint64> LinuxFreeSpace::availableBytes(const QString& path) {
    struct statvfs fs {};
    if (statvfs(QFile::encodeName(nearestExisting(path)).constData(), &fs) != 0)
        return std::nullopt;
    const unsigned long long blocks = fs.f_bavail;
    // f_bavail counts units of f_frsize; f_bsize serves when that is zero.
    const unsigned long long size = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    constexpr unsigned long long max = std::numeric_limits<qint64>::max();
    // Dividing first detects a product beyond qint64, which is reported as the maximum.
    if (size != 0 && blocks > max / size) return std::numeric_limits<qint64>::max();
    return qint64(blocks * size);
}

std::optional<quint64> LinuxFreeSpace::volumeId(const QString& path) {
    struct stat st {};
    if (stat(QFile::encodeName(nearestExisting(path)).constData(), &st) != 0) return std::nullopt;
    return quint64(st.st_dev);
}

} // namespace platform
