/*
 * Checks the table of export folders the user added by hand: adding one, listing the roots, and
 * finding each folder's date and details. A folder counts as an export through its MANIFEST.csv,
 * and roots() passes the table's rows through the recorded moves and forgets before it returns
 * them. Paths are compared and returned with a trailing slash, whichever way they were given. A
 * fixed clock makes the written dates predictable. The account name helpers are tested here too.
 */
#include "export/AddedExports.h"
#include "export/ExportAccounts.h"
#include "export/ExportLocationsRecord.h"
#include "foundation/ExportLocations.h"
#include "foundation/Paths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <functional>

using AddedKind = AddedExports::Result::Kind;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class AddedExportsTest : public HomeTest {
protected:
    // Writes the manifest alone; the messages it lists do not exist, and adding the folder does
    // not need them. With `rows` at 0 only the header remains. The returned path ends with a
    // slash.
    QString exportFolder(const QString& name, int rows = 2) {
        const QString root = baseDir() + "/x/" + name + "/";
        QByteArray manifest = "path,bytes,sha256,message_id\n";
        for (int i = 0; i < rows; ++i)
            manifest += "\"A/" + QByteArray::number(i) + ".eml\",1,h,<m>\n";
        writeFile(root + "MANIFEST.csv", manifest);
        return root;
    }
    QStringList addedRows() const {
        // Skipping empty parts drops the piece after the last line break, so the list size is the
        // row count.
        return QString::fromUtf8(readFile(Paths::addedExports())).split('\n', Qt::SkipEmptyParts);
    }
    FakeClock clock_{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
};

} // namespace

TEST_F(AddedExportsTest, AddingRegistersOnceAndRefusesWhatIsNoExport) {
    const QString root = exportFolder("Mine");
    const QString bare = baseDir() + "/x/Bare";
    QDir().mkpath(bare);
    // Without a manifest the folder is refused before anything is written, so the table is not
    // even created.
    EXPECT_EQ(AddedExports::add(bare, {}), (AddedExports::Result{AddedKind::notExport, {}}));
    EXPECT_FALSE(QFile::exists(Paths::addedExports()));

    const QString withoutSlash = root.chopped(1);
    // The path goes in without its slash, but both the result and the row carry it. That is why
    // adding `root` with the slash next counts as a repeat.
    EXPECT_EQ(AddedExports::add(withoutSlash, {}), (AddedExports::Result{AddedKind::added, root}));
    EXPECT_EQ(addedRows(), QStringList{root + "\t2026-03-14 09:30"});
    EXPECT_EQ(AddedExports::add(root, {}).kind, AddedKind::already);
    EXPECT_EQ(addedRows().size(), 1);

    const QString known = exportFolder("Known");
    // The second argument lists roots known from elsewhere. A match there, even without the slash,
    // answers "already" and adds no row.
    EXPECT_EQ(AddedExports::add(known, {known.chopped(1)}).kind, AddedKind::already);
    EXPECT_EQ(addedRows().size(), 1);
}

// TAB separates the columns and a line break the rows, so such a path is refused although the
// folder holds a manifest.
TEST_F(AddedExportsTest, PathsThatWouldSplitTheTableAreRefused) {
    for (const QString name : {QString("tab\there"), QString("line\nbreak")}) {
        const QString root = exportFolder(name);
        EXPECT_EQ(AddedExports::add(root, {}).kind, AddedKind::notExport);
    }
    EXPECT_FALSE(QFile::exists(Paths::addedExports()));
}

TEST_F(AddedExportsTest, AddingAForgottenFolderRemembersItAgain) {
    const QString root = exportFolder("Back");
    ExportLocations::record("forget", root);
    ASSERT_TRUE(ExportLocations::isForgotten(root));
    // The forgotten mark has to go as well, or roots() would go on leaving the folder out.
    EXPECT_EQ(AddedExports::add(root, {}).kind, AddedKind::added);
    EXPECT_FALSE(ExportLocations::isForgotten(root));
    EXPECT_EQ(AddedExports::roots(), QStringList{root});
}

TEST_F(AddedExportsTest, RootsFollowMovesAndDropForgottenAndRepeats) {
    Paths::ensure();
    // The rows mix paths with and without a slash, one without a date, an empty line, and a second
    // /e/A that differs from the first only in its slash.
    writeFile(Paths::addedExports(), "/e/A/\t2026-01-01 10:00\n"
                                     "/e/B\t2026-01-02 10:00\n"
                                     "/e/C/\n"
                                     "\n"
                                     "/e/A\t2026-01-03 10:00\n");
    ExportLocations::record("move", "/e/A/", "/f/A2");
    ExportLocations::record("forget", "/e/C");
    // Both rows for A become one /f/A2/, B gains its slash and C is dropped. The order is that of
    // the table.
    EXPECT_EQ(AddedExports::roots(), (QStringList{"/f/A2/", "/e/B/"}));
    // A row with a TAB in a path stays one row.
    ExportLocations::record("move", "/e/B/", "/g/B\tx");
    // The TAB in the new path comes back as a space.
    EXPECT_EQ(AddedExports::roots(), (QStringList{"/f/A2/", "/g/B x/"}));
}

TEST_F(AddedExportsTest, DateAndRecordOfAnAddedFolder) {
    const QString named = exportFolder("Dovane-Export_2024-05-02_1015_Work", 3);
    // The date in the folder's name comes first: 2024-05-02_1015 is read as 2024-05-02 10:15.
    EXPECT_EQ(AddedExports::date(named), "2024-05-02 10:15");
    const ExportInfo info = AddedExports::info(named.chopped(1));
    // The count 3 is the number of manifest rows, and the root regains the slash that was cut from
    // the argument.
    EXPECT_EQ(info, (ExportInfo{"2024-05-02 10:15", 3, "x", named, true, {}}));

    const QString plain = exportFolder("Copied", 0);
    QFile manifest(plain + "MANIFEST.csv");
    ASSERT_TRUE(manifest.open(QIODevice::ReadWrite));
    // A name without a date falls back to the manifest's modification time, which can only be set
    // through an open file.
    manifest.setFileTime(QDateTime(QDate(2025, 12, 1), QTime(8, 5)),
                         QFileDevice::FileModificationTime);
    EXPECT_EQ(AddedExports::date(plain), "2025-12-01 08:05");
    // With neither a dated name nor a manifest, the date is the clock's current time.
    EXPECT_EQ(AddedExports::date(baseDir() + "/x/Nothing/"), "2026-03-14 09:30");
    EXPECT_EQ(AddedExports::info(baseDir() + "/x/Nothing").count, 0);
}

TEST(ExportAccounts, SplitTrimsAndDropsEmptyNames) {
    EXPECT_EQ(ExportAccounts::split("Work, Personal, , Old "),
              (QStringList{"Work", "Personal", "Old"}));
    // Only a comma followed by a space separates names, so "A,B" stays one account.
    EXPECT_EQ(ExportAccounts::split("A,B, A"), (QStringList{"A,B", "A"}));
    EXPECT_TRUE(ExportAccounts::split("").isEmpty());
}

TEST_F(AddedExportsTest, AccountsOnDiskAreTheVisibleSubfoldersInFinderOrder) {
    const QString root = baseDir() + "/acc/";
    for (const char* name : {".hidden", "b", "A10", "A9"})
        QDir().mkpath(root + name);
    writeFile(root + "MANIFEST.csv", "x");
    // Numbers inside names compare by value, so A9 comes before A10. The hidden folder and the
    // manifest file are left out.
    EXPECT_EQ(ExportAccounts::fromDisk(root), (QStringList{"A9", "A10", "b"}));
    writeFile(baseDir() + "/p.zip", "PK");
    EXPECT_TRUE(ExportAccounts::fromDisk(baseDir() + "/p.zip").isEmpty());
    EXPECT_TRUE(ExportAccounts::fromDisk(baseDir() + "/none/").isEmpty());
}

TEST_F(AddedExportsTest, AnAdditionThatCannotBeWrittenIsNotReportedAdded) {
    const QString root = exportFolder("Mine");
    Paths::ensure();
    const QString target = baseDir() + "/elsewhere.tsv";
    writeFile(target, "");
    const struct {
        const char* name;
        std::function<bool()> make;
    } cases[] = {
        {"folder", [] { return QDir().mkpath(Paths::addedExports()); }},
        {"link", [&] { return QFile::link(target, Paths::addedExports()); }},
    };
    for (const auto& c : cases) {
        // remove() deletes a file or a link but not a folder, which the next line handles. Both
        // are needed, because the folder from the first case would block the link of the second.
        QFile::remove(Paths::addedExports());
        QDir(Paths::addedExports()).removeRecursively();
        ASSERT_TRUE(c.make()) << c.name;
        EXPECT_EQ(AddedExports::add(root, {}), (AddedExports::Result{AddedKind::notRecorded, {}}))
            << c.name;
        // Still empty, so the row was not written through the link into the file it points to.
        EXPECT_EQ(readFile(target), "") << c.name;
    }
}
