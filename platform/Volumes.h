#pragma once
#include "platform/Injectable.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {

// One line of the kernel's mount table.
struct MountEntry {
    QString mountPoint;
    QString fsType;
};

// The entries of a /proc/self/mountinfo text, in table order; malformed lines are skipped.
QList<MountEntry> parseMountTable(const QByteArray& table);

// The mount root of the removable or network volume that should hold `path`: "/Volumes/X",
// "/media/USER/X", "/run/media/USER/X" or "/mnt/X". None for a path on the system's own disks,
// which are always there.
std::optional<QString> volumeRootOf(const QString& path);

// Facts about volumes that may be absent or hang (a network share that stopped answering).
// Both calls may block for as long as the volume does; callers put time limits around them.
class Volumes {
public:
    virtual ~Volumes() = default;
    // Whether a volume is mounted at `root` right now.
    virtual bool mounted(const QString& root) = 0;
    // Whether anything exists at `path`.
    virtual bool exists(const QString& path) = 0;
};

// The mount table of /proc/self/mountinfo (never a stat of the volume itself, so an unmounted
// or hung share cannot block the question), and the file system for existence.
class LinuxVolumes final : public Volumes {
public:
    bool mounted(const QString& root) override;
    bool exists(const QString& path) override;
};

using VolumesSeam = Injectable<Volumes, LinuxVolumes>;
inline Volumes& volumes() {
    return VolumesSeam::get();
}

} // namespace platform
