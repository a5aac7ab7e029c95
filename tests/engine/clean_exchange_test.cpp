#include "engine/CleanExchange.h"
#include "engine/UserTemp.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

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
    ASSERT_TRUE(QFile::link(outside.path(), cases[4].folder));
    for (const auto& c : cases) {
        if (c.folder.isEmpty() || c.folder == temp) continue;
        if (!QFileInfo(c.folder).isSymLink()) ASSERT_TRUE(QDir().mkpath(c.folder)) << c.name;
        testing_support::writeFile(QDir(c.folder).filePath("inside.txt"), "x");
    }
    // A link inside an exchange folder goes with it; its target stays.
    ASSERT_TRUE(QFile::link(outside.path(), QDir(cases[0].folder).filePath("link")));

    for (const auto& c : cases) {
        EXPECT_EQ(CleanExchange::isExchangeFolder(c.folder), c.removed) << c.name;
        EXPECT_EQ(CleanExchange::removeFolder(c.folder), c.removed) << c.name;
        if (!c.folder.isEmpty() && c.folder != temp)
            EXPECT_EQ(QFileInfo::exists(QDir(c.folder).filePath("inside.txt")), !c.removed)
                << c.name;
    }
    EXPECT_EQ(testing_support::readFile(outside.path() + "/keep.txt"), "kept");
    EXPECT_TRUE(QFileInfo::exists(temp));
    QFile::remove(cases[4].folder);
    QDir(cases[1].folder).removeRecursively();
    QDir(cases[2].folder).removeRecursively();
}

} // namespace
