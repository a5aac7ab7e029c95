#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <optional>

namespace platform {

// What the file system tells about the volume that holds an existing path. Every answer is
// none when the query fails.
class VolumeFacts {
public:
    virtual ~VolumeFacts() = default;
    // Bytes an unprivileged writer may still use.
    virtual std::optional<qint64> availableBytes(const QString& path) = 0;
    // An identifier equal for two paths exactly when they lie on one volume.
    virtual std::optional<quint64> volumeId(const QString& path) = 0;
    // The file-system type name; every FAT volume (vfat, msdos) is "msdos".
    virtual std::optional<QString> fsType(const QString& path) = 0;
    // True when the path is a regular file whose content is not on the disk (an online-only
    // file of a cloud mount: a size but no allocated blocks).
    virtual bool isDataless(const QString& path) = 0;
};

// statvfs, stat and the mount table.
class LinuxVolumeFacts final : public VolumeFacts {
public:
    std::optional<qint64> availableBytes(const QString& path) override;
    std::optional<quint64> volumeId(const QString& path) override;
    std::optional<QString> fsType(const QString& path) override;
    bool isDataless(const QString& path) override;
};

using VolumeFactsSeam = Injectable<VolumeFacts, LinuxVolumeFacts>;
inline VolumeFacts& volumeFacts() {
    return VolumeFactsSeam::get();
}

} // namespace platform
