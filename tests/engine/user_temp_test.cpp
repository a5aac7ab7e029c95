/*
 * Checks where private temporary files go and what they look like. The folder comes from TMPDIR,
 * then XDG_RUNTIME_DIR, then /tmp, and files and folders made in it must be new and open to their
 * owner alone. Each test sets the variables through EnvOverride, because the lookup reads the
 * process environment.
 */
#include "engine/UserTemp.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>

using testing_support::baseDir;

namespace {

std::string dir(const QString& name) {
    const QString path = baseDir() + "/" + name;
    QDir().mkpath(path);
    return path.toStdString();
}

// lstat() looks at a link itself, not its target. The mask drops the file type, so 0100600 becomes
// 0600; a failed call gives 0, which equals neither mode expected below.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(UserTemp, TheFirstUsableFolderOfTheEnvironment) {
    const std::string tmp = dir("tmp"), runtime = dir("run");
    testing_support::writeFile(baseDir() + "/plain-file", "x");
    // An unset variable is std::nullopt, which the table keeps apart from one set to an empty
    // string. The rows with an unusable TMPDIR leave the runtime folder unset, so they must end at
    // /tmp.
    const struct {
        const char* name;
        std::optional<std::string> tmpdir, xdg;
        QString expected;
    } cases[] = {
        {"TMPDIR first", tmp, runtime, QString::fromStdString(tmp)},
        {"trailing slash dropped", tmp + "/", runtime, QString::fromStdString(tmp)},
        {"then the runtime folder", std::nullopt, runtime, QString::fromStdString(runtime)},
        {"an empty TMPDIR is not set", "", runtime, QString::fromStdString(runtime)},
        {"a relative TMPDIR is not used", "tmp", std::nullopt, "/tmp"},
        {"a missing folder is not used", tmp + "/missing", std::nullopt, "/tmp"},
        {"a file is not a folder", (baseDir() + "/plain-file").toStdString(), std::nullopt, "/tmp"},
        {"else /tmp", std::nullopt, std::nullopt, "/tmp"},
    };
    for (const auto& c : cases) {
        // The overrides live for one pass of the loop, so each row sets both variables afresh.
        const EnvOverride a("TMPDIR", c.tmpdir), b("XDG_RUNTIME_DIR", c.xdg);
        EXPECT_EQ(UserTemp::folder(), c.expected) << c.name;
    }
}

TEST(UserTemp, PrivateFilesAndFoldersAreNewAndOwnerOnly) {
    const std::string tmp = dir("tmp-private");
    const EnvOverride env("TMPDIR", tmp);
    // With the mask cleared, the modes below come from the calls alone. Under a mask of 077 a file
    // requested with 0666 would also end up as 0600 and hide the mistake.
    const mode_t old = ::umask(0);
    const QString file = UserTemp::makePrivateFile("dovane-size-", ".tsv");
    const QString folder = UserTemp::makePrivateFolder("dovane-clean-");
    ::umask(old);

    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.startsWith(QString::fromStdString(tmp) + "/dovane-size-"));
    EXPECT_TRUE(file.endsWith(".tsv"));
    // The file already exists, empty, when its name is returned.
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.endsWith("/"));
    EXPECT_EQ(modeOf(folder), 0700u);
    // The same prefix and suffix give another name while the first file is still there.
    EXPECT_NE(UserTemp::makePrivateFile("dovane-size-", ".tsv"), file);

    EXPECT_TRUE(UserTemp::isPrivateName(file, "dovane-size-", ".tsv"));
    EXPECT_TRUE(UserTemp::isPrivateName(folder, "dovane-clean-"));
    EXPECT_FALSE(UserTemp::isPrivateName(file, "dovane-clean-", ".tsv"));
    EXPECT_FALSE(UserTemp::isPrivateName(folder, "dovane-size-"));
    // A link named like one is never taken for ours.
    const QString link = QString::fromStdString(tmp) + "/dovane-size-" +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) + ".tsv";
    // The link points to a real private file and has a fitting prefix and suffix, so a check that
    // followed it would accept it.
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_FALSE(UserTemp::isPrivateName(link, "dovane-size-", ".tsv"));
    EXPECT_FALSE(UserTemp::isPrivateName(file + "x", "dovane-size-", ".tsv"));
}

TEST(UserTemp, NoFileWhereTheFolderCannotBeWritten) {
    const EnvOverride env("TMPDIR", dir("tmp-locked"));
    // The owner may list and enter the folder but not create anything in it. The empty results
    // below also show that /tmp is not tried instead.
    QFile::setPermissions(baseDir() + "/tmp-locked", QFile::ReadOwner | QFile::ExeOwner);
    // Root ignores permission bits, so both calls would succeed and the test would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    EXPECT_TRUE(UserTemp::makePrivateFile("dovane-size-", ".tsv").isEmpty());
    EXPECT_TRUE(UserTemp::makePrivateFolder("dovane-clean-").isEmpty());
}

} // namespace
