#include "platform/Volumes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(Volumes, RootOfRemovableNetworkAndMountedVolumes) {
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
    EXPECT_FALSE(volumes.mounted(dir.path() + "/sub"));
    EXPECT_FALSE(volumes.exists(dir.path() + "/sub"));
}
