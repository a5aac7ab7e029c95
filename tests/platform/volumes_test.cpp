/*
 * Checks how paths are matched to volumes, by two separate means. volumeRootOf, parseMountTable
 * and isNetworkFsType are tried on fixed text, so those cases do not depend on the machine.
 * LinuxVolumes and LinuxMountedVolumes are asked about the running system, where only facts such
 * as "/" being mounted can be relied on.
 */
#include "platform/MountedVolumes.h"
#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(Volumes, RootOfRemovableNetworkAndMountedVolumes) {
    // The depth of the root depends on the prefix: one name below /Volumes and /mnt, two below
    // /media and /run/media, where the user's name comes first. So "/media/ana" is too short to
    // name a volume, and trailing slashes do not count.
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {"/Volumes/Drive/Dovane-Export_x/", "/Volumes/Drive"},
        {"/Volumes/Drive", "/Volumes/Drive"},
        {"/Volumes/", std::nullopt},
        {"/media/ana/USB KEY/a/b", "/media/ana/USB KEY"},
        {"/media/ana", std::nullopt},
        {"/run/media/ana/USB/x", "/run/media/ana/USB"},
        {"/run/user/1000/x", std::nullopt},
        {"/mnt/share/x/", "/mnt/share"},
        {"/home/ana/Documents/x", std::nullopt},
        {"relative/media/a/b", std::nullopt},
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(platform::volumeRootOf(path), root) << path.toStdString();
}

TEST(Volumes, MountTableKnowsTheRootAndNotAnOrdinaryFolder) {
    platform::LinuxVolumes volumes;
    EXPECT_TRUE(volumes.mounted("/"));
    QTemporaryDir dir;
    ASSERT_TRUE(volumes.exists(dir.path()));
    // The folder "sub" is never made, so it is neither mounted nor existing, though its parent
    // exists.
    EXPECT_FALSE(volumes.mounted(dir.path() + "/sub"));
    EXPECT_FALSE(volumes.exists(dir.path() + "/sub"));
}

TEST(Volumes, MountTableLinesGiveMountPointAndType) {
    // The number of fields before the lone "-" varies: one such as "shared:1", two, or none. The
    // type is therefore found from the separator and not by position. A space in a mount point is
    // written as octal 040, which is 32.
    const QByteArray table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:50 / /media/ana/USB\\040KEY rw shared:2 master:3 - vfat /dev/sdb1 rw\n"
        "41 22 0:51 / /mnt/share rw - cifs //nas/share rw\n"
        "42 22 0:52 / /mnt/broken rw\n" // no separator: skipped
        "short line\n";
    const QList<platform::MountEntry> entries = platform::parseMountTable(table);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].mountPoint, "/");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[1].mountPoint, "/media/ana/USB KEY");
    EXPECT_EQ(entries[1].fsType, "vfat");
    EXPECT_EQ(entries[2].fsType, "cifs");
}

TEST(Volumes, NetworkFileSystemTypes) {
    for (const char* type : {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs"})
        EXPECT_TRUE(platform::isNetworkFsType(type)) << type;
    // "fuseblk" is local although "fuse.sshfs" above is not, so a test for the prefix "fuse" would
    // be wrong.
    for (const char* type : {"ext4", "vfat", "exfat", "btrfs", "fuseblk", "tmpfs"})
        EXPECT_FALSE(platform::isNetworkFsType(type)) << type;
}

TEST(Volumes, TheRootFolderLiesOnTheSystemDisk) {
    platform::LinuxMountedVolumes volumes;
    const auto facts = volumes.facts("/");
    ASSERT_TRUE(facts.has_value());
    EXPECT_TRUE(facts->systemDisk);
    EXPECT_EQ(volumes.rootOf("/mnt/share/x"), "/mnt/share");
    EXPECT_TRUE(volumes.parents().contains("/mnt"));
}
