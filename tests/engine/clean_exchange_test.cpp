/*
 * Checks which folders the exchange code may delete, both when it is asked for one folder and when
 * it sweeps leftovers of earlier runs. A wrong yes would delete someone else's data, so most rows
 * are near misses: a wrong name, a wrong place or a link. Each folder gets a marker file, and its
 * presence afterwards shows what happened. The sweep test also sets modification times and holds a
 * real lock, since age and use both decide there.
 */
#include "engine/CleanExchange.h"
#include "engine/UserTemp.h"
#include "foundation/ExclusiveLock.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(CleanExchange, RemovalTakesOnlyItsOwnExchangeFolders) {
    QTemporaryDir outside;
    testing_support::writeFile(outside.path() + "/keep.txt", "kept");
    const QString temp = UserTemp::folder();
    const struct {
        const char* name;
        QString folder;
        bool removed;
    } cases[] = {
        {"clean exchange", CleanExchange::makePrivateFolder(CleanExchange::kCleanPrefix), true},
        {"own prefix without a UUID", temp + "/dovane-clean-notes", false},
        {"another prefix", temp + "/other-" + uuid(), false},
        {"not directly under the temporary folder", outside.path() + "/dovane-clean-" + uuid(),
         false},
        {"a link named like one", temp + "/dovane-clean-" + uuid(), false},
        {"the temporary folder itself", temp, false},
        {"a caller's folder", outside.path(), false},
        {"nothing", QString(), false},
    };
    // cases[4] is the row of the link; this index and those used below depend on the order of the
    // table.
    ASSERT_TRUE(QFile::link(outside.path(), cases[4].folder));
    for (const auto& c : cases) {
        // An empty path and the shared temporary folder get no marker file, so nothing is written
        // to the working directory or loose into the temporary folder.
        if (c.folder.isEmpty() || c.folder == temp) continue;
        // The link already exists and must stay a link, so no folder is made for it. The marker
        // written through it lands in the outside folder.
        if (!QFileInfo(c.folder).isSymLink()) ASSERT_TRUE(QDir().mkpath(c.folder)) << c.name;
        testing_support::writeFile(QDir(c.folder).filePath("inside.txt"), "x");
    }
    // A link inside an exchange folder goes with it; its target stays.
    ASSERT_TRUE(QFile::link(outside.path(), QDir(cases[0].folder).filePath("link")));

    for (const auto& c : cases) {
        // Asked before the removal, while the folder still exists, so that both functions are
        // judged on the same state.
        EXPECT_EQ(CleanExchange::isExchangeFolder(c.folder), c.removed) << c.name;
        EXPECT_EQ(CleanExchange::removeFolder(c.folder), c.removed) << c.name;
        if (!c.folder.isEmpty() && c.folder != temp)
            EXPECT_EQ(QFileInfo::exists(QDir(c.folder).filePath("inside.txt")), !c.removed)
                << c.name;
    }
    EXPECT_EQ(testing_support::readFile(outside.path() + "/keep.txt"), "kept");
    EXPECT_TRUE(QFileInfo::exists(temp));
    // These entries were rightly refused and sit in the real temporary folder, so the test has to
    // clear them itself. The remaining refused folder lies inside outside and goes with it.
    QFile::remove(cases[4].folder);
    QDir(cases[1].folder).removeRecursively();
    QDir(cases[2].folder).removeRecursively();
}

// Sets a folder's modification time `seconds` into the past, as if untouched since.
void age(const QString& path, qint64 seconds) {
    // Access and modification time get the same value. AT_SYMLINK_NOFOLLOW stamps a link itself
    // and leaves its target's times alone.
    const timespec when{std::time(nullptr) - seconds, 0};
    const timespec times[2]{when, when};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(CleanExchange, TheSweepRemovesOnlyLeftoversNoRunUses) {
    QTemporaryDir temp, outside;
    // Points the temporary folder at one of the test's own before any made() call. Otherwise
    // leftovers of other runs could change the count expected from the sweep.
    const EnvOverride env("TMPDIR", QFile::encodeName(temp.path()).toStdString());
    testing_support::writeFile(outside.path() + "/keep.txt", "kept");
    // One minute past the limit, so that the time the test takes cannot tip a row to the other
    // side.
    const qint64 old = CleanExchange::kLeftoverAgeSeconds + 60;
    const auto made = [] { return CleanExchange::makePrivateFolder(CleanExchange::kCleanPrefix); };
    const struct {
        const char* name;
        QString folder;
        qint64 age;
        bool removed;
    } cases[] = {
        {"left by a killed run", made(), old, true},
        {"left with its lock file", made(), old, true},
        {"in use by a run", made(), old, false},
        {"just made, not locked yet", made(), 5, false},
        {"own prefix without a UUID", temp.path() + "/dovane-clean-notes/", old, false},
        {"another prefix", temp.path() + "/other-" + uuid() + "/", old, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QDir().mkpath(c.folder)) << c.name;
        testing_support::writeFile(c.folder + "spec.tsv", "id\n");
    }
    // A lock file that nobody holds is no sign of use: this row is still swept, unlike the next
    // one, whose lock is really held.
    testing_support::writeFile(cases[1].folder + "lock", "");
    const ExclusiveLock running(cases[2].folder + "lock");
    ASSERT_TRUE(running.held());
    // A link named like a leftover is left as it is, its target untouched.
    const QString link = temp.path() + "/dovane-clean-" + uuid();
    ASSERT_TRUE(QFile::link(outside.path(), link));
    // Ageing comes last because creating a file in a folder renews the folder's modification time;
    // done earlier, the old rows would look fresh.
    for (const auto& c : cases)
        age(c.folder, c.age);
    age(link, old);

    EXPECT_EQ(CleanExchange::sweepLeftovers(), 2);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.folder + "spec.tsv"), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(testing_support::readFile(outside.path() + "/keep.txt"), "kept");
}

} // namespace
