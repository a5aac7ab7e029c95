#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <optional>

namespace platform {

// Which volume a path lies on and how much room it has. Both calls may block on a slow volume:
// callers run them off the main thread.
class VolumeSpace {
public:
    virtual ~VolumeSpace() = default;
    // True when both paths exist and lie on one file system; false when either query fails.
    virtual bool sameVolume(const QString& a, const QString& b) = 0;
    // The bytes an ordinary user may still write on the volume of `path`; none when unknown.
    virtual std::optional<qint64> freeBytes(const QString& path) = 0;
};

// stat's device numbers and statvfs through QStorageInfo.
class LinuxVolumeSpace final : public VolumeSpace {
public:
    bool sameVolume(const QString& a, const QString& b) override;
    std::optional<qint64> freeBytes(const QString& path) override;
};

using VolumeSpaceSeam = Injectable<VolumeSpace, LinuxVolumeSpace>;
inline VolumeSpace& volumeSpace() {
    return VolumeSpaceSeam::get();
}

} // namespace platform
