/*
 * Checks how Exporter judges a destination folder: whether it can be written, whether its volume
 * can hold a zip of a given size, how much room it has and whether two paths share a volume. Most
 * tests mount invented volumes in a VolumeFactsDouble, which replaces the platform's answers from
 * its construction on. Others use LinuxVolumeFacts or the real file system, so they assert
 * relations and signs instead of exact sizes. Paths that do not exist yet are answered through
 * their nearest existing ancestor.
 */
#include "export/Exporter.h"
#include "platform/VolumeFactsDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using testing_support::baseDir;

namespace {

class DestinationTest : public HomeTest {
protected:
    platform::VolumeFactsDouble facts_;
};

} // namespace

TEST_F(DestinationTest, WriteTestCreatesTheFolderAndLeavesNothingBehind) {
    const QString dir = baseDir() + "/new/deeper/Exports";
    EXPECT_TRUE(Exporter::writeTest(dir));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // Hidden entries are listed too, because the probe file's name starts with a dot and would
    // otherwise go unnoticed.
    EXPECT_TRUE(
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    testing_support::writeFile(baseDir() + "/file", "x");
    // A plain file stands where a parent folder is needed, so the folder cannot be made and the
    // test reports failure.
    EXPECT_FALSE(Exporter::writeTest(baseDir() + "/file/below"));
}

TEST_F(DestinationTest, WriteTestClearsWhatATestOfADeadProgramLeft) {
    const QString dir = baseDir() + "/Exports/";
    QProcess finished;
    finished.start("/bin/sleep", {"0.1"});
    ASSERT_TRUE(finished.waitForStarted(20000));
    // The id has to be read while the process runs, since QProcess gives 0 afterwards. Waiting for
    // the end then leaves an id that belonged to a real process which is now dead.
    const qint64 pid = finished.processId();
    ASSERT_TRUE(finished.waitForFinished(20000));
    const QString dead = dir + ".dovane-write-test-" + QString::number(pid);
    const QString living = dir + ".dovane-write-test-1"; // init never dies
    testing_support::writeFile(dead, "dovane");
    testing_support::writeFile(living, "dovane");
    // The number at the end of a leftover's name decides: the file of a process that has ended is
    // removed, the one of a running process stays.
    EXPECT_TRUE(Exporter::writeTest(dir));
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(living));
}

TEST_F(DestinationTest, FatVolumeRefusesZipsOfFourGigabytes) {
    const QString fat = baseDir() + "/fat/";
    const QString ext = baseDir() + "/ext/";
    facts_.mount(fat, {1'000'000, QStringLiteral("msdos")});
    facts_.mount(ext, {1'000'000, QStringLiteral("ext4")});
    // The limit is inclusive: 3'999'999'999 bytes pass on the FAT volume and 4'000'000'000 are
    // refused. A missing zip size, another volume type or an unknown volume gives no problem.
    const struct {
        QString path;
        std::optional<qint64> zip;
        std::optional<QString> problem;
    } cases[] = {
        {fat, 3'999'999'999, std::nullopt},
        {fat, 4'000'000'000, QStringLiteral("exp.destFat")},
        {fat, std::nullopt, std::nullopt},
        {ext, 4'000'000'000, std::nullopt},
        {baseDir() + "/unknown/", 4'000'000'000, std::nullopt}, // the query fails: no problem
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exporter::destProblem(c.path, c.zip), c.problem) << c.path.toStdString();
    const QStringList asked = facts_.asked();
    // Three rows use this path, but the size is looked at first, so just the row with
    // 4'000'000'000 gets as far as asking for the volume type.
    EXPECT_EQ(asked.count(fat), 1) << "without a zip size the volume type is not looked at";
    testing_support::writeFile(baseDir() + "/file", "x");
    EXPECT_EQ(Exporter::destProblem(baseDir() + "/file", 5'000'000'000),
              QStringLiteral("exp.destWrite"));
}

TEST_F(DestinationTest, SpaceAndVolumeOfFoldersThatDoNotExistYet) {
    const QString disk = baseDir() + "/disk";
    const QString usb = baseDir() + "/usb";
    QDir().mkpath(disk);
    QDir().mkpath(usb);
    facts_.mount(disk, {123, QStringLiteral("ext4")});
    facts_.mount(usb, {456, QStringLiteral("msdos")});
    // Three levels are missing here, so the search climbs from "there" up to the mounted folder
    // and returns its 123 bytes.
    EXPECT_EQ(Exporter::availableBytes(disk + "/not/yet/there/"), 123);
    EXPECT_EQ(facts_.asked().last(), disk) << "the nearest existing ancestor is asked";
    EXPECT_EQ(Exporter::availableBytes("relative/path"), std::nullopt);
    EXPECT_TRUE(Exporter::sameVolume(disk + "/a", disk + "/b/c"));
    EXPECT_FALSE(Exporter::sameVolume(disk + "/a", usb + "/a"));
    // The double knows nothing about "/", and an unknown volume counts as a different one.
    EXPECT_FALSE(Exporter::sameVolume(disk + "/a", "/"));
    EXPECT_EQ(Exporter::fsType(usb), QStringLiteral("msdos"));
}

TEST(VolumeFacts, LinuxAnswersForTheTemporaryFolder) {
    platform::LinuxVolumeFacts facts;
    const QString dir = QDir::tempPath();
    // A failed query becomes -1 and fails the comparison, so no separate check for a value is
    // needed.
    EXPECT_GT(facts.availableBytes(dir).value_or(-1), 0);
    EXPECT_EQ(facts.volumeId(dir), facts.volumeId(dir + "/."));
    EXPECT_TRUE(facts.fsType(dir).has_value());
    // The platform class does not climb to an existing ancestor; that step belongs to Exporter.
    EXPECT_EQ(facts.fsType(dir + "/no/such/folder"), std::nullopt);
}

TEST_F(HomeTest, LinuxReadsEveryFileEvenWithoutBlocks) {
    platform::LinuxVolumeFacts facts;
    const QString written = baseDir() + "/written.eml";
    testing_support::writeFile(written, QByteArray(8192, 'm'));
    QFile hollow(baseDir() + "/hollow.eml");
    ASSERT_TRUE(hollow.open(QIODevice::WriteOnly));
    // Growing the file by resize writes no data, so it can have a length while occupying no
    // blocks.
    ASSERT_TRUE(hollow.resize(1'000'000)); // a size, no content on the disk
    hollow.close();
    QFile::link(written, baseDir() + "/link.eml");
    EXPECT_FALSE(facts.isDataless(written));
    EXPECT_FALSE(facts.isDataless(baseDir() + "/link.eml"));
    EXPECT_FALSE(facts.isDataless(baseDir() + "/missing.eml"));
    EXPECT_FALSE(facts.isDataless(baseDir()));
    // A sparse file (or a small one kept inline) is still read by the deep check.
    EXPECT_FALSE(facts.isDataless(hollow.fileName()));
}

TEST(ExporterVolumes, PathsThatDoNotExistYet) {
    QTemporaryDir dir;
    const QString missing = dir.path() + "/not/yet/there";
    EXPECT_EQ(Exporter::nearestExisting(missing), dir.path());
    EXPECT_EQ(Exporter::nearestExisting("/"), "/");
    // The real file system: a folder to be made shares the volume of its parent.
    EXPECT_TRUE(Exporter::sameVolume(missing, dir.path()));
    const auto free = Exporter::availableBytes(missing);
    ASSERT_TRUE(free.has_value());
    EXPECT_GE(*free, 0);

    const QString stage = dir.path() + "/stage";
    const QString ext = dir.path() + "/ext";
    ASSERT_TRUE(QDir().mkpath(stage) && QDir().mkpath(ext));
    // The checks above need the real file system, so the double must not be constructed before
    // this point.
    platform::VolumeFactsDouble facts;
    facts.mount(stage, {5});
    facts.mount(ext, {std::nullopt});
    EXPECT_EQ(Exporter::availableBytes(stage + "/a/b"), 5);
    // A mounted volume whose free space cannot be read yields no value, not 0, so callers can tell
    // unknown from full.
    EXPECT_EQ(Exporter::availableBytes(ext + "/a"), std::nullopt);
    EXPECT_FALSE(Exporter::sameVolume(stage + "/a", ext + "/a"));
    EXPECT_FALSE(Exporter::sameVolume(stage + "/a", "/nowhere")); // unknown: different
    EXPECT_TRUE(Exporter::sameVolume(stage + "/a", stage + "/b"));
}
