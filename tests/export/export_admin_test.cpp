/*
 * Exercises the file operations on finished exports: counting, comparing, moving and deleting. A
 * move within one volume is a rename; a move to another volume copies into a temporary folder,
 * compares, renames and then removes the original. Both then update the list of moves, the saved
 * settings and the mail index, which the tests read back from disk. The doubles decide what counts
 * as another volume and how much room it has, although all the folders really lie on one disk.
 * Failure tests check that the original is still complete and no temporary copy is left.
 */
#include "export/ExportAdmin.h"
#include "foundation/ExportLocations.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "mail/MailIndex.h"
#include "platform/HomeFolderDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "tests/export/FileOpsDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/Immutable.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;
using DeleteKind = ExportAdmin::DeleteResult::Kind;

namespace ExportAdmin {
// GoogleTest finds this printer through the namespace of the argument, so it has to stand in
// ExportAdmin and not in the unnamed namespace below. It makes a failed comparison of two outcomes
// readable.
void PrintTo(const MoveOutcome& o, std::ostream* os) {
    *os << "{ok=" << o.ok << " newRoot=" << o.newRoot.toStdString()
        << " error=" << o.error.toStdString() << " note=" << o.note.toStdString()
        << " files=" << o.files << "}";
}
} // namespace ExportAdmin

namespace {

// The index path depends on the export's root, so an export that moves needs its index files moved
// to a new name as well.
QString indexOf(const QString& root) {
    return QString::fromStdString(MailIndex::indexPath(root.toStdString()));
}

class ExportAdminTest : public HomeTest {
protected:
    // An export folder with `messages` message files, a manifest and the two skipped names.
    static QString exportFolder(const QString& path, int messages = 3) {
        // A message with a one-digit number has 17 bytes: 9 for "Subject: ", 1 digit, 2 line ends
        // and 5 for the body line. The size tests rely on this, so they stay below ten messages.
        for (int i = 0; i < messages; ++i)
            writeFile(path + "/Work/Inbox/" + QString::number(i) + ".eml",
                      "Subject: " + QByteArray::number(i) + "\n\nbody\n");
        // A heading without rows is enough here, because move and deleteExport accept a folder by
        // the presence of its manifest, not by its content.
        writeFile(path + "/MANIFEST.csv", "path,bytes,sha256\n");
        writeFile(path + "/.DS_Store", "finder");
        writeFile(path + "/Work/._0.eml", "resource fork");
        return path;
    }
    // Uses EXPECT_TRUE because GoogleTest's fatal assertions cannot be used in a function that
    // returns a value.
    static QString folder(const QString& path) {
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    // One row per recorded change, with tabs between the action, the old path, the new path and
    // the time.
    static QStringList moveRows() {
        return QString::fromUtf8(readFile(Paths::exportMoves())).split('\n', Qt::SkipEmptyParts);
    }
    static QString log() { return QString::fromUtf8(readFile(Paths::appLog())); }

    // Fixes the time at 2026-03-14 09:30, which the tests expect word for word in the recorded
    // rows.
    FakeClock clock_;
    // It has to be static, since the default argument of otherVolume cannot use an ordinary
    // member.
    static constexpr qint64 kRoom = 1'000'000'000'000;
    // The test's folders are one volume with room; "other" is its own volume when mounted.
    ExportAdminTest() { volumes_.mount(baseDir(), {kRoom, QStringLiteral("ext4")}); }
    // Until this is called "other" belongs to the base folder's volume. A second call replaces the
    // free space, and an empty value means it cannot be read.
    void otherVolume(std::optional<qint64> free = kRoom) {
        volumes_.mount(baseDir() + "/other", {free, QStringLiteral("ext4")});
    }

    platform::VolumeFactsDouble volumes_;
};

TEST_F(ExportAdminTest, SkippedNamesAndSizes) {
    EXPECT_TRUE(ExportAdmin::skip(".DS_Store"));
    EXPECT_TRUE(ExportAdmin::skip("._mail.eml"));
    EXPECT_FALSE(ExportAdmin::skip("DS_Store"));
    // A leading dot is not enough to be skipped; the name has to be .DS_Store or begin with "._".
    EXPECT_FALSE(ExportAdmin::skip(".dovane-meta.tsv"));

    const QString root = exportFolder(baseDir() + "/e/Dovane-Export_2024-05-02_1015");
    // The file's own name is ordinary, so it is the skipped folder around it that keeps it out of
    // the count.
    writeFile(root + "/._hidden/inside.eml", "x");
    QFile::link(root + "/Work/Inbox/0.eml", root + "/link.eml");
    // 3 messages of 17 bytes each plus the 18-byte manifest; links and skipped names left out.
    EXPECT_EQ(ExportAdmin::size(root), (ExportAdmin::Size{4, 3 * 17 + 18}));
    // Paths are relative to the root and sorted, so the list can be compared directly.
    EXPECT_EQ(ExportAdmin::filesOf(root), (QStringList{"MANIFEST.csv", "Work/Inbox/0.eml",
                                                       "Work/Inbox/1.eml", "Work/Inbox/2.eml"}));
    EXPECT_EQ(ExportAdmin::size(baseDir() + "/missing"), ExportAdmin::Size{});
    EXPECT_TRUE(ExportAdmin::filesOf(baseDir() + "/missing").isEmpty());
}

TEST_F(ExportAdminTest, IdenticalComparesWholeContents) {
    // The copies are several megabytes long and one differs in its last byte, so a comparison that
    // stopped after the first part or looked at sizes alone would be caught.
    const QByteArray big(3 * 1024 * 1024 + 7, 'a');
    QByteArray changedAtEnd = big;
    changedAtEnd[changedAtEnd.size() - 1] = 'b';
    writeFile(baseDir() + "/a", big);
    writeFile(baseDir() + "/b", big);
    writeFile(baseDir() + "/c", changedAtEnd);
    writeFile(baseDir() + "/d", big + "x");
    EXPECT_TRUE(ExportAdmin::identical(baseDir() + "/a", baseDir() + "/b"));
    EXPECT_FALSE(ExportAdmin::identical(baseDir() + "/a", baseDir() + "/c"));
    EXPECT_FALSE(ExportAdmin::identical(baseDir() + "/a", baseDir() + "/d"));
    EXPECT_FALSE(ExportAdmin::identical(baseDir() + "/a", baseDir() + "/none"));
}

TEST_F(ExportAdminTest, MoveOnOneVolumeRenamesAndRecordsEverything) {
    // The destination shares the volume of the export.
    const QString src = exportFolder(baseDir() + "/e/Dovane-Export_2024-05-02_1015");
    const QString dest = folder(baseDir() + "/disk");
    const QString target = dest + "/Dovane-Export_2024-05-02_1015";
    // One key is stored with a trailing slash and the other without. Both must be recognised as
    // this export, and both are rewritten in the form with the slash.
    State::set("lastExportRoot", src + "/");
    State::set("exportIgnoredRoot", src);
    State::set("lastExportDest", "Documents");
    writeFile(indexOf(src), "db");
    writeFile(indexOf(src) + "-wal", "journal");
    int progressCalls = 0;

    const ExportAdmin::MoveOutcome out =
        ExportAdmin::move(src + "/", dest + "/", [&](int, int) { ++progressCalls; });

    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.newRoot, target + "/");
    // Three messages and the manifest; the two skipped names are not counted although the rename
    // carries them along.
    EXPECT_EQ(out.files, 4);
    EXPECT_TRUE(out.error.isEmpty() && out.note.isEmpty());
    // A rename has no files to copy, so the progress callback is not called at all.
    EXPECT_EQ(progressCalls, 0);
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_TRUE(QFileInfo::exists(target + "/.DS_Store")); // a rename keeps everything
    EXPECT_EQ(moveRows(), QStringList{"move\t" + src + "\t" + target + "\t2026-03-14 09:30"});
    // The old path is looked up in the list of moves, so whoever still holds it is led to the new
    // place.
    EXPECT_EQ(ExportLocations::current(src), target + "/");
    EXPECT_EQ(State::get("lastExportRoot"), target + "/");
    EXPECT_EQ(State::get("exportIgnoredRoot"), target + "/");
    EXPECT_EQ(State::get("lastExportDest"), "Documents");
    EXPECT_EQ(readFile(indexOf(target)), "db");
    EXPECT_EQ(readFile(indexOf(target) + "-wal"), "journal");
    EXPECT_FALSE(QFileInfo::exists(indexOf(src)));
    EXPECT_TRUE(log().contains("export mutat: " + src + " → " + target + " (4 fișiere)"));
}

TEST_F(ExportAdminTest, MoveAcrossVolumesCopiesComparesAndReportsProgress) {
    otherVolume();
    // 99 messages and the manifest make 100 files, a multiple of the reporting step.
    const QString src = exportFolder(baseDir() + "/e/Export", 99);
    QDir().mkpath(src + "/Empty/Folder");
    const QString dest = folder(baseDir() + "/other");
    const QString target = dest + "/Export";
    // The last export is a different one here, so the move must leave this key as it is.
    State::set("lastExportRoot", baseDir() + "/e/Someone-else/");
    QList<std::pair<int, int>> reports;

    const ExportAdmin::MoveOutcome out = ExportAdmin::move(src, dest, [&](int done, int all) {
        reports.append({done, all});
    });

    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.newRoot, target + "/");
    EXPECT_EQ(out.files, 100);
    // A report follows each 50th file and one more comes at the end, so a count divisible by 50
    // gives the final pair twice.
    EXPECT_EQ(reports, (QList<std::pair<int, int>>{{50, 100}, {100, 100}, {100, 100}}));
    EXPECT_FALSE(QFileInfo::exists(src));
    EXPECT_FALSE(QFileInfo::exists(target + ".dovane-moving"));
    EXPECT_EQ(ExportAdmin::filesOf(target).size(), 100);
    EXPECT_EQ(readFile(target + "/Work/Inbox/42.eml"), "Subject: 42\n\nbody\n");
    // Folders are copied as well as files, so an empty one survives even though it adds nothing to
    // the file count.
    EXPECT_TRUE(QFileInfo(target + "/Empty/Folder").isDir());
    // Unlike a rename, the copy leaves the skipped names behind, and they disappear together with
    // the original.
    EXPECT_FALSE(QFileInfo::exists(target + "/.DS_Store"));
    EXPECT_FALSE(QFileInfo::exists(target + "/Work/._0.eml"));
    EXPECT_EQ(ExportLocations::current(src), target + "/");
    EXPECT_EQ(State::get("lastExportRoot"), baseDir() + "/e/Someone-else/");
}

TEST_F(ExportAdminTest, MoveAcrossVolumesMakesTheCopyDurableBeforeTheOriginalGoes) {
    otherVolume();
    // Records removals and durability requests in order, and knows which copied files were not yet
    // synced when a folder was removed.
    FileOpsDouble ops;
    const QString src = exportFolder(baseDir() + "/e/Export", 60);
    const QString dest = folder(baseDir() + "/other");
    const QString target = dest + "/Export";
    const ExportAdmin::MoveOutcome out = ExportAdmin::move(src, dest);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.note, "");
    EXPECT_EQ(ops.unsyncedWhenRemoved(src), 0);
    // The copy before it is compared, its final name before the original is removed.
    const QString tmp = target + ".dovane-moving";
    // The first removal clears the temporary name before copying and happens even when no earlier
    // attempt left anything there.
    EXPECT_EQ(ops.events(), (QStringList{"remove " + tmp, "durable " + tmp, "durable " + target,
                                         "remove " + src}));
    EXPECT_FALSE(QFileInfo::exists(src));
}

TEST_F(ExportAdminTest, MoveThatCannotMakeItsCopyDurableKeepsTheOriginal) {
    otherVolume();
    FileOpsDouble ops;
    ops.failDurability();
    const QString src = exportFolder(baseDir() + "/e/Export");
    const QString dest = folder(baseDir() + "/other");
    const ExportAdmin::MoveOutcome out = ExportAdmin::move(src, dest);
    // The third value is the error key and the last the file count. The count is 4 because the
    // files were already counted when the failure came.
    EXPECT_EQ(out, (ExportAdmin::MoveOutcome{false, {}, "ea.err.copy", {}, {}, 4}));
    // No value means that the removal of the original was never requested, which is stronger than
    // finding its files still there.
    EXPECT_EQ(ops.unsyncedWhenRemoved(src), std::nullopt);
    EXPECT_EQ(ExportAdmin::filesOf(src).size(), 4);
    EXPECT_FALSE(QFileInfo::exists(dest + "/Export"));
    EXPECT_FALSE(QFileInfo::exists(dest + "/Export.dovane-moving"));
}

TEST_F(ExportAdminTest, MoveWithUnknownFreeSpaceIsAttempted) {
    otherVolume(std::nullopt);
    const QString src = exportFolder(baseDir() + "/e/Export");
    // Free space that cannot be read does not stop the move; a known shortage does.
    EXPECT_TRUE(ExportAdmin::move(src, folder(baseDir() + "/other")).ok);
}

TEST_F(ExportAdminTest, MoveRefusalsChangeNothing) {
    const QString src = exportFolder(baseDir() + "/e/Export");
    const QString other = folder(baseDir() + "/other");
    writeFile(baseDir() + "/e/Zipped.zip", "PK");
    writeFile(baseDir() + "/e/NoManifest/a.eml", "x");
    writeFile(baseDir() + "/plain-file", "x");
    // The folder is empty, but the name alone is enough to refuse the move.
    folder(baseDir() + "/taken/Export");
    QFile::link(src, baseDir() + "/e/LinkToExport");
    QFile::link(src, baseDir() + "/into-export");
    // The literal is a tab followed by "here". The list of moves separates its fields with tabs,
    // so such a path would break a row apart.
    folder(baseDir() + "/Tab\there");

    struct Case {
        const char* what;
        QString root, to;
        const char* key;
        int files;
    };
    // The count is 0 in each row because these refusals come before the files are counted. Most
    // rows share one source, so a case that moved it after all would also upset the rows after it.
    const QList<Case> cases = {
        {"missing export", baseDir() + "/e/Gone", other, "ea.err.notFound", 0},
        {"a zip", baseDir() + "/e/Zipped.zip", other, "ea.err.notFound", 0},
        {"no manifest", baseDir() + "/e/NoManifest", other, "ea.err.notFound", 0},
        {"export through a link", baseDir() + "/e/LinkToExport", other, "ea.err.notFound", 0},
        {"missing destination", src, baseDir() + "/nowhere", "ea.err.destMissing", 0},
        {"destination is a file", src, baseDir() + "/plain-file", "ea.err.destMissing", 0},
        {"destination with a TAB", src, baseDir() + "/Tab\there", "ea.err.destMissing", 0},
        {"where it is", src, baseDir() + "/e", "ea.err.same", 0},
        {"where it is, other spelling", src + "//", baseDir() + "/e/./", "ea.err.same", 0},
        {"into itself", src, src, "ea.err.inside", 0},
        {"into its subfolder", src, src + "/Work", "ea.err.inside", 0},
        {"into it through a link", src, baseDir() + "/into-export/Work", "ea.err.inside", 0},
        {"name taken", src, baseDir() + "/taken", "ea.err.exists", 0},
    };
    for (const Case& c : cases) {
        const ExportAdmin::MoveOutcome out = ExportAdmin::move(c.root, c.to);
        EXPECT_EQ(out, (ExportAdmin::MoveOutcome{false, {}, c.key, {}, {}, c.files})) << c.what;
    }
    EXPECT_EQ(ExportAdmin::size(src).files, 4);
    // A refused move leaves no trace in the list of moves; the file is not even created.
    EXPECT_FALSE(QFileInfo::exists(Paths::exportMoves()));
}

TEST_F(ExportAdminTest, MoveAcrossVolumesFailuresLeaveTheOriginalAndNoCopy) {
    otherVolume();
    const QString src = exportFolder(baseDir() + "/e/Export");
    const QString dest = folder(baseDir() + "/other");
    const QString tmp = dest + "/Export.dovane-moving";
    // Compares the whole outcome and then the disk: the original has its 4 files, the temporary
    // folder is gone and nothing was recorded. It does not look at the final name, because one
    // case below occupies that itself.
    const auto expectFailure = [&](const ExportAdmin::MoveOutcome& out, const char* key) {
        EXPECT_EQ(out, (ExportAdmin::MoveOutcome{false, {}, key, {}, {}, 4})) << key;
        EXPECT_EQ(ExportAdmin::filesOf(src).size(), 4) << key;
        EXPECT_FALSE(QFileInfo::exists(tmp)) << key;
        EXPECT_FALSE(QFileInfo::exists(Paths::exportMoves())) << key;
    };

    // Free space below the export's bytes plus 64 MiB.
    const qint64 needed = ExportAdmin::size(src).bytes + 64 * 1024 * 1024;
    otherVolume(needed - 1);
    expectFailure(ExportAdmin::move(src, dest), "ea.err.space");
    // Exactly the needed amount is enough. The same room serves the cases below, so they fail for
    // their own reasons.
    otherVolume(needed);

    // A file that changes after it was copied.
    expectFailure(ExportAdmin::move(src, dest,
                                    [&](int done, int all) {
                                        // The last report comes after copying and before
                                        // comparing, so the source now differs from its finished
                                        // copy.
                                        if (done == all)
                                            writeFile(src + "/Work/Inbox/1.eml", "changed");
                                    }),
                  "ea.err.verify");
    EXPECT_FALSE(QFileInfo::exists(dest + "/Export"));

    // Something takes the target's name while the copy runs.
    expectFailure(ExportAdmin::move(src, dest,
                                    [&](int done, int all) {
                                        // The check for a taken name has already passed at this
                                        // point, so the final rename has to notice the new folder
                                        // itself.
                                        if (done == all) QDir().mkpath(dest + "/Export");
                                    }),
                  "ea.err.rename");
    EXPECT_TRUE(QDir(dest + "/Export").isEmpty()); // never replaced
    // Without this the next move would stop at the taken name and never reach the temporary
    // folder.
    QDir(dest + "/Export").removeRecursively();

    // A leftover temporary folder of an earlier attempt is replaced, not merged.
    writeFile(tmp + "/stale.eml", "old");
    // The link's target does not exist and links are not counted, so the expected count stays at 4
    // while the copy still fails.
    ASSERT_TRUE(QFile::link(baseDir() + "/elsewhere", src + "/Work/link.eml"));
    expectFailure(ExportAdmin::move(src, dest), "ea.err.copy"); // links are never followed
    // Removed so that the pipe is the one remaining reason for the next failure.
    QFile::remove(src + "/Work/link.eml");

    // Neither is a pipe where a file should be.
    ASSERT_EQ(::mkfifo(QFile::encodeName(src + "/Work/pipe.eml").constData(), 0600), 0);
    expectFailure(ExportAdmin::move(src, dest), "ea.err.copy");
}

// Makes `file` impossible to remove: its folder read-only, or for the super-user, whom
// permissions do not stop, the file immutable. False when neither can be done here.
bool pin(const QString& file, bool on) {
    // Removing a file needs write permission on its folder, not on the file, so the folder is what
    // becomes read-only. Call it again with false afterwards, or the test's folder cannot be
    // cleaned up.
    if (::geteuid() != 0) {
        const QString folder = QFileInfo(file).path();
        return QFile::setPermissions(folder,
                                     on ? QFile::ReadOwner | QFile::ExeOwner
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return testing_support::setImmutable(file, on);
}

TEST_F(ExportAdminTest, OldFolderThatCannotBeRemovedGivesANote) {
    otherVolume();
    const QString src = exportFolder(baseDir() + "/e/Export");
    const QString dest = folder(baseDir() + "/other");
    const QString stuck = src + "/Work/Inbox/0.eml";
    if (!pin(stuck, true)) GTEST_SKIP() << "no way to make a file stay on this file system";
    const ExportAdmin::MoveOutcome out = ExportAdmin::move(src, dest);
    // Undone before the results are checked, so the folder can be removed again whatever they
    // show.
    pin(stuck, false);
    // The copy is complete and recorded by now, so what remains of the old folder is reported as a
    // note and the move still counts as successful.
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.note, "ea.note.oldRemains");
    EXPECT_FALSE(out.noteArg.isEmpty());
    EXPECT_EQ(out.newRoot, dest + "/Export/");
    EXPECT_EQ(ExportAdmin::filesOf(dest + "/Export").size(), 4);
    EXPECT_EQ(ExportLocations::current(src), dest + "/Export/");
}

TEST_F(ExportAdminTest, DeleteInfoCountsTheFolder) {
    const QString root = exportFolder(baseDir() + "/e/Dovane-Export_2024-05-02_1015", 5);
    // Both trailing slashes are dropped before the name is taken. Five messages and the manifest
    // are 6 files with 5 * 17 + 18 = 103 bytes.
    EXPECT_EQ(ExportAdmin::deleteInfo(root + "//"),
              (ExportAdmin::DeleteInfo{"Dovane-Export_2024-05-02_1015", 6, 5 * 17 + 18, 0}));
    writeFile(root + "/DELETED.csv", "\"batch\"\n");
    // The list of deleted messages counts as an ordinary file of the export.
    EXPECT_EQ(ExportAdmin::deleteInfo(root).files, 7);
}

TEST_F(ExportAdminTest, DeleteNeedsTheExactNameAndRefusesUnsafeFolders) {
    const QString root = exportFolder(baseDir() + "/e/Export");
    writeFile(baseDir() + "/e/Zipped.zip", "PK");
    writeFile(baseDir() + "/e/NoManifest/a.eml", "x");
    // The home folder gets a manifest too, so it is refused for being the home and not for lacking
    // one.
    const QString home = exportFolder(baseDir() + "/home/user");
    platform::HomeFolderDouble homeDouble(home);
    // Two components from the root, with a manifest: still refused.
    const QString shallow = "/tmp/dovane-admin-" + QString::number(::getpid());
    exportFolder(shallow);
    // The link's own path is deep enough; the refusal has to come from where it leads.
    QFile::link(shallow, baseDir() + "/e/Deep-link-to-shallow");

    struct Case {
        const char* what;
        QString root, typed;
        DeleteKind kind;
    };
    // The name must match exactly, including case and spaces. The unsafe rows type the right name,
    // so the refusal can be traced to the folder.
    const QList<Case> cases = {
        {"empty name", root, "", DeleteKind::mismatch},
        {"other case", root, "export", DeleteKind::mismatch},
        {"with a space", root, "Export ", DeleteKind::mismatch},
        {"two components", shallow, shallow.section('/', -1), DeleteKind::unsafe},
        {"two components behind a link", baseDir() + "/e/Deep-link-to-shallow",
         "Deep-link-to-shallow", DeleteKind::unsafe},
        {"home folder", home + "/", "user", DeleteKind::unsafe},
        {"a zip", baseDir() + "/e/Zipped.zip", "Zipped.zip", DeleteKind::unsafe},
        {"no manifest", baseDir() + "/e/NoManifest", "NoManifest", DeleteKind::unsafe},
        {"missing", baseDir() + "/e/Gone", "Gone", DeleteKind::unsafe},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportAdmin::deleteExport(c.root, c.typed).kind, c.kind) << c.what;
    EXPECT_TRUE(QFileInfo::exists(root + "/MANIFEST.csv"));
    EXPECT_TRUE(QFileInfo::exists(shallow + "/MANIFEST.csv"));
    EXPECT_TRUE(QFileInfo::exists(home + "/MANIFEST.csv"));
    EXPECT_FALSE(QFileInfo::exists(Paths::exportMoves()));
    // The fixture cleans up its own base folder, not /tmp, so this one is removed by hand.
    QDir(shallow).removeRecursively();
}

TEST_F(ExportAdminTest, DeleteRemovesForgetsAndClearsTheLastExport) {
    const QString root = exportFolder(baseDir() + "/e/Export");
    const QString kept = exportFolder(baseDir() + "/e/Kept");
    // Points at a file of the other export, so following the link while deleting would damage an
    // export that nobody asked to delete.
    QFile::link(baseDir() + "/e/Kept/MANIFEST.csv", root + "/Work/outside-link");
    writeFile(indexOf(root), "db");
    writeFile(indexOf(root) + "-shm", "shm");
    State::set("lastExportAt", "2024-05-02 10:15");
    State::set("lastExportCount", "3");
    State::set("lastExportDest", "Documents");
    State::set("lastExportRoot", root + "/");
    State::set("lastExportOk", "1");
    // Stored without the slash that lastExportRoot has; both spellings must be recognised as the
    // deleted export.
    State::set("exportIgnoredRoot", root);

    // A default result stands for success, so this also checks that no further detail was
    // reported.
    EXPECT_EQ(ExportAdmin::deleteExport(root + "/", "Export"), ExportAdmin::DeleteResult{});

    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(kept + "/MANIFEST.csv")); // the link was not followed
    EXPECT_FALSE(QFileInfo::exists(indexOf(root)));
    EXPECT_FALSE(QFileInfo::exists(indexOf(root) + "-shm"));
    EXPECT_TRUE(ExportLocations::isForgotten(root));
    // The field for the new path stays empty, so the row keeps the same four fields as a move.
    EXPECT_EQ(moveRows(), QStringList{"forget\t" + root + "\t\t2026-03-14 09:30"});
    for (const char* key : {"lastExportAt", "lastExportCount", "lastExportDest", "lastExportRoot",
                            "lastExportOk", "exportIgnoredRoot"})
        EXPECT_EQ(State::get(key), "") << key;
    EXPECT_TRUE(log().contains("export șters definitiv: " + root));

    // Deleting another export leaves the last export's keys alone.
    State::set("lastExportRoot", root + "/");
    EXPECT_EQ(ExportAdmin::deleteExport(kept, "Kept").kind, DeleteKind::ok);
    // The key still names the first export, although that folder is gone; deleting clears it just
    // when it names the export being deleted.
    EXPECT_EQ(State::get("lastExportRoot"), root + "/");
}

} // namespace
