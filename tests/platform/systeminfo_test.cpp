/*
 * Checks that LinuxSystemInfo takes name and version from the first readable os-release file in a
 * list of paths, and ends the version with the kernel's. Without usable entries the name is
 * "Linux" and the version starts at "kernel ".
 */
#include "platform/SystemInfo.h"
#include "tests/support/TestHome.h"

#include <QDir>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

using SystemInfoTest = HomeTest;

TEST_F(SystemInfoTest, ReadsNameAndVersionFromOsRelease) {
    // VERSION wins over VERSION_ID, so the first case gives "12 (bookworm)" and not "12"; Fedora
    // has only the id, 40.
    const struct {
        const char* name;
        QByteArray file;
        QString expectedName;
        QString versionStart;
    } cases[] = {
        {"quoted",
         "# comment\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n",
         "Debian GNU/Linux", "12 (bookworm), kernel "},
        {"only an id", "NAME=Fedora\nVERSION_ID=40\n", "Fedora", "40, kernel "},
        {"escapes", "NAME='My \\\"OS\\\"'\n", "My \"OS\"", "kernel "},
        {"empty", "", "Linux", "kernel "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = baseDir() + "/os-release";
        writeFile(path, c.file);
        // The first path does not exist, so the lookup has to move on to the second.
        const platform::LinuxSystemInfo info({baseDir() + "/missing", path});
        EXPECT_EQ(info.name(), c.expectedName);
        EXPECT_TRUE(info.version().startsWith(c.versionStart)) << info.version().toStdString();
        // Something must follow the expected start, namely the kernel's own version.
        EXPECT_GT(info.version().size(), c.versionStart.size());
    }
}

TEST_F(SystemInfoTest, NoReadableFileFallsBackToTheKernel) {
    const platform::LinuxSystemInfo info({baseDir() + "/missing"});
    EXPECT_EQ(info.name(), "Linux");
    EXPECT_TRUE(info.version().startsWith("kernel "));
}

} // namespace
