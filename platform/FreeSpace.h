#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <optional>

namespace platform {

// Free space and volume identity of the folders an export is written to. A path need not
// exist: the nearest existing folder above it answers.
class FreeSpace {
public:
    virtual ~FreeSpace() = default;
    // The bytes available to this user on the volume; none when they cannot be read.
    virtual std::optional<qint64> availableBytes(const QString& path) = 0;
    // An identifier of the volume; none when it cannot be read.
    virtual std::optional<quint64> volumeId(const QString& path) = 0;
};

// statvfs and stat of the nearest existing folder.
class LinuxFreeSpace final : public FreeSpace {
public:
    std::optional<qint64> availableBytes(const QString& path) override;
    std::optional<quint64> volumeId(const QString& path) override;
};

// `path`, or the nearest existing folder above it ("/" at the latest; a relative path ends at
// its first component).
QString nearestExisting(const QString& path);

using FreeSpaceSeam = Injectable<FreeSpace, LinuxFreeSpace>;
inline FreeSpace& freeSpace() {
    return FreeSpaceSeam::get();
}

} // namespace platform
