/*
 * Checks LinuxVolumeFacts against the real file system: neighbouring folders share a volume id,
 * /proc has another, and a missing path gives an empty optional.
 */
#include "platform/VolumeFacts.h"
#include "tests/support/TestHome.h"

#include <QDir>

using testing_support::baseDir;

namespace {

class VolumeFactsTest : public HomeTest {};

TEST_F(VolumeFactsTest, DevicesAndFreeSpaceOfTheRealFileSystem) {
    platform::LinuxVolumeFacts facts;
    ASSERT_TRUE(QDir().mkpath(baseDir() + "/a") && QDir().mkpath(baseDir() + "/b"));
    const auto a = facts.volumeId(baseDir() + "/a");
    ASSERT_TRUE(a);
    // The check above rules out two empty answers passing as equal ids.
    EXPECT_EQ(a, facts.volumeId(baseDir() + "/b"));
    EXPECT_NE(a, facts.volumeId("/proc/self")); // a file system of its own
    EXPECT_FALSE(facts.volumeId(baseDir() + "/missing"));
    const std::optional<qint64> free = facts.availableBytes(baseDir() + "/a");
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
    EXPECT_FALSE(facts.availableBytes(baseDir() + "/missing/deeper"));
}

} // namespace
