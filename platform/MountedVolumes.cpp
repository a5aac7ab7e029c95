/*
 * Names the folders that hold volume mount points and classifies the file system behind a folder.
 * The facts come from scanning the mount table for the entry that covers the folder, whose type is
 * then looked up in a fixed set of network types.
 */
#include "platform/MountedVolumes.h"

#include "platform/UserAccount.h"
#include "platform/Volumes.h"

#include <QFile>
#include <QSet>

namespace platform {

bool isNetworkFsType(const QString& type) {
    // Names must match exactly, and a type not listed here, including another "fuse." one, counts
    // as local in facts.
    static const QSet<QString> network{
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),
        QStringLiteral("9p"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("lustre"),
        QStringLiteral("davfs"),
        QStringLiteral("afpfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.afpfs"),
        QStringLiteral("fuse.smbnetfs"),
    };
    return network.contains(type);
}

QStringList LinuxMountedVolumes::parents() const {
    const QString login = userAccount().identity().loginName;
    QStringList folders;
    // Without a login name the per-user folders cannot be formed, leaving only "/mnt".
    if (!login.isEmpty())
        folders << QStringLiteral("/media/") + login << QStringLiteral("/run/media/") + login;
    folders << QStringLiteral("/mnt");
    return folders;
}

std::optional<QString> LinuxMountedVolumes::rootOf(const QString& path) const {
    return volumeRootOf(path);
}

std::optional<MountFacts> LinuxMountedVolumes::facts(const QString& root) const {
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The last mount at or above `root` is the one that holds it.
    std::optional<MountEntry> holder;
    for (const MountEntry& e : parseMountTable(file.readAll())) {
        // The added slash keeps a mount at "/mnt/a" from claiming "/mnt/ab".
        const QString prefix = e.mountPoint.endsWith(u'/') ? e.mountPoint : e.mountPoint + u'/';
        if (e.mountPoint == root || root.startsWith(prefix)) {
            // The longest mount point wins: for "/mnt/usb/x", "/mnt/usb" beats "/". On equal
            // length the later entry wins, because a mount made over another at the same point
            // hides it.
            if (!holder || e.mountPoint.size() >= holder->mountPoint.size()) holder = e;
        }
    }
    if (!holder) return std::nullopt;
    return MountFacts{holder->mountPoint == u"/", !isNetworkFsType(holder->fsType)};
}

} // namespace platform
