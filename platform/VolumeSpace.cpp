/*
 * Compares device numbers from stat and reads free space through QStorageInfo. A failed stat also
 * makes sameVolume() false, so that answer alone does not prove two different volumes.
 */
#include "platform/VolumeSpace.h"

#include <QFile>
#include <QStorageInfo>

#include <sys/stat.h>

namespace platform {

bool LinuxVolumeSpace::sameVolume(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev;
}

std::optional<qint64> LinuxVolumeSpace::freeBytes(const QString& path) {
    const QStorageInfo info(path);
    if (!info.isValid() || !info.isReady()) return std::nullopt;
    const qint64 free = info.bytesAvailable();
    // A negative count means no answer and must not pass as a size.
    if (free < 0) return std::nullopt;
    return free;
}

} // namespace platform
