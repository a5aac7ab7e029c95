/*
 * Pins down where the program's files lie under the test's base folder and what Paths::ensure does
 * to the staging folder: create it, give it mode 0700 and put a tag file in it once. The tests
 * that touch the disk first arrange a wide folder, a link or an open umask, then call ensure and
 * ask the file system for the result. Folder paths built here end in a slash while file paths and
 * the base do not, so names can be added to a folder directly.
 */
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using testing_support::baseDir;

TEST(Paths, EverythingLiesUnderTheBaseFolder) {
    const QString support = baseDir() + "/Library/Application Support/Dovane/";
    EXPECT_EQ(Paths::base(), baseDir());
    EXPECT_EQ(Paths::support(), support);
    EXPECT_EQ(Paths::staging(), support + "staging.noindex/");
    EXPECT_EQ(Paths::legacyStaging(), baseDir() + "/Library/Caches/Dovane/staging/");
    EXPECT_EQ(Paths::state(), support + "state.plist");
    EXPECT_EQ(Paths::spec(), support + "export.tsv");
    EXPECT_EQ(Paths::yearsOut(), support + "years.tsv");
    EXPECT_EQ(Paths::appLog(), support + "dovane.log");
    EXPECT_EQ(Paths::log(), support + "run.log");
    EXPECT_EQ(Paths::codes(), support + "codes.log");
}

TEST_F(HomeTest, EnsureNarrowsAWideStagingFolder) {
    QDir().mkpath(Paths::staging());
    // The mode is set explicitly because the one mkpath gives depends on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(Paths::staging()).constData(), 0755), 0);
    Paths::ensure();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Paths::staging()).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(Paths::support()).isDir());
}

TEST_F(HomeTest, EnsureNeverNarrowsNorTagsWhatALinkInPlaceOfStagingPointsTo) {
    const QString elsewhere = baseDir() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(Paths::support()));
    // The staging path ends in a slash, which a link's own name cannot have, so the last character
    // is cut off.
    ASSERT_TRUE(QFile::link(elsewhere, Paths::staging().chopped(1)));
    Paths::ensure();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &st), 0);
    // A chmod follows links, so an unconditional one on the staging path would have turned this
    // 0755 into 0700.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // Hidden entries are listed too, so a tag file with a leading dot would also be noticed.
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "nothing is written through the link";
}

TEST_F(HomeTest, EnsureTagsItsOwnStagingFolderOnce) {
    Paths::ensure();
    const QByteArray tag = testing_support::readFile(Paths::stagingTag());
    EXPECT_TRUE(tag.startsWith("Signature: 8a477f597d28d172789f06886806bc55\n"));
    // The added line works as a marker: a second ensure that wrote the tag again would lose it.
    testing_support::writeFile(Paths::stagingTag(), tag + "# kept\n");
    Paths::ensure();
    EXPECT_EQ(testing_support::readFile(Paths::stagingTag()), tag + "# kept\n");
}

TEST_F(HomeTest, EnsureCreatesStagingPrivateWhateverTheUmask) {
    // With a umask of 0 a folder gets the very mode it was asked for, so a wide request would
    // show. The umask belongs to the whole process and is put back before the first assertion that
    // could leave the test.
    const mode_t old = ::umask(0);
    Paths::ensure();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Paths::staging()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Paths, EngineScriptComesFromTheInstallTree) {
    // The build tree holds the engine resource once the stand-in is built; either way the
    // path is empty exactly when the file is missing.
    const QString engine = Paths::engine();
    if (!engine.isEmpty())
        EXPECT_TRUE(QFileInfo(engine).isFile());
    else
        EXPECT_FALSE(
            QFileInfo(testing_support::buildDir() + "/share/dovane/engine.applescript").exists());
}
