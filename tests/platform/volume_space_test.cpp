/*
 * Checks LinuxVolumeSpace against the real file system, where two paths are compared directly and
 * free space comes as an optional that is empty for a missing path.
 */
#include "platform/VolumeSpace.h"
#include "tests/support/TestHome.h"

#include <QDir>

using testing_support::baseDir;

namespace {

class VolumeSpaceTest : public HomeTest {};

TEST_F(VolumeSpaceTest, DevicesAndFreeSpaceOfTheRealFileSystem) {
    platform::LinuxVolumeSpace volumes;
    ASSERT_TRUE(QDir().mkpath(baseDir() + "/a") && QDir().mkpath(baseDir() + "/b"));
    EXPECT_TRUE(volumes.sameVolume(baseDir() + "/a", baseDir() + "/b"));
    EXPECT_FALSE(volumes.sameVolume(baseDir() + "/a", "/proc/self")); // a file system of its own
    // A path that cannot be looked up counts as not on the same volume.
    EXPECT_FALSE(volumes.sameVolume(baseDir() + "/a", baseDir() + "/missing"));
    const std::optional<qint64> free = volumes.freeBytes(baseDir() + "/a");
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
    EXPECT_FALSE(volumes.freeBytes(baseDir() + "/missing/deeper"));
}

} // namespace
