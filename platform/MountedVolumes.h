#pragma once
#include "platform/Injectable.h"

#include <QStringList>

#include <optional>

namespace platform {

// What the mount table tells of the volume that holds a folder.
struct MountFacts {
    bool systemDisk = false;   // the root file system
    std::optional<bool> local; // none when the table does not tell
};

// The removable and network volumes a user can save to. Answers come from the mount table and
// folder names only, never from the volume itself, so a share that stopped answering cannot
// block them.
class MountedVolumes {
public:
    virtual ~MountedVolumes() = default;
    // The folders whose entries are volume mount points, in search order.
    virtual QStringList parents() const = 0;
    // The mount root of the volume that should hold `path`; none for the system's own disks.
    virtual std::optional<QString> rootOf(const QString& path) const = 0;
    // The facts of the file system that holds `root`; none when the table cannot be read.
    virtual std::optional<MountFacts> facts(const QString& root) const = 0;
};

// "/media/USER", "/run/media/USER" and "/mnt"; volumeRootOf; /proc/self/mountinfo.
class LinuxMountedVolumes final : public MountedVolumes {
public:
    QStringList parents() const override;
    std::optional<QString> rootOf(const QString& path) const override;
    std::optional<MountFacts> facts(const QString& root) const override;
};

// Whether a file-system type name of the mount table is a network file system.
bool isNetworkFsType(const QString& type);

using MountedVolumesSeam = Injectable<MountedVolumes, LinuxMountedVolumes>;
inline MountedVolumes& mountedVolumes() {
    return MountedVolumesSeam::get();
}

} // namespace platform
