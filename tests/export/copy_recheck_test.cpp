// The destination side of finishing an export, over real files in the test's base folder; only
// the volume's free space is played by the test.
#include "export/CopyRecheck.h"
#include "export/ExportManifest.h"
#include "foundation/Paths.h"
#include "tests/export/FileOpsDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The staged folder, the temporary copy and the finished export all build their names from this
// one.
const QString kName = QStringLiteral("Dovane-Export_2026-12-16_0700");

// Stages a complete export of 30 messages, a readme and a manifest, and fills in the input that
// CopyRecheck::run() takes. A test changes `in` or `hooks` first and then runs once.
class CopyRecheckTest : public HomeTest {
protected:
    QString dest;
    CopyRecheck::Input in;
    CopyRecheck::Hooks hooks;
    QStringList phases;

    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensureStaging();
        dest = testing_support::baseDir() + "/Dest";
        QDir().mkpath(dest);
        in.stagingRoot = Paths::staging() + kName + "/";
        in.name = kName;
        in.destPath = dest;
        for (int i = 0; i < 30; ++i)
            stage(QStringLiteral("Acc/Inbox/%1.eml").arg(i, 2, 10, QChar('0')),
                  "Subject: " + QByteArray::number(i) + "\r\n\r\nbody\r\n");
        // These two files are written without a row, so they are copied but are not part of
        // `in.rows` or `in.bytes`.
        writeFile(in.stagingRoot + ExportManifest::readmeFile, "read me\n");
        writeFile(in.stagingRoot + ExportManifest::manifestFile, "path,bytes,sha256,message_id\n");
        hooks.phase = [this](const QString& key) { phases.append(key); };
        // No value means the free space is unknown, which does not stop a run. Tests about space
        // replace this hook.
        hooks.freeBytes = [](const QString&) { return std::nullopt; };
    }
    // Keeps the file, its row and the byte total in step. The digest is read back from the written
    // file, so the file must exist before the row is made.
    void stage(const QString& rel, const QByteArray& data) {
        writeFile(in.stagingRoot + rel, data);
        in.rows.append({rel, data.size(), *Exporter::sha256(in.stagingRoot + rel), {}});
        in.bytes += data.size();
    }
    // The temporary folder beside the final name. The copy is built and checked here and renamed
    // only when it is complete.
    QString part() const { return dest + "/" + kName + ".dovane-part.noindex/"; }
};

} // namespace

TEST_F(CopyRecheckTest, CopiesChecksRenamesAndRemovesTheStagedCopy) {
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "");
    EXPECT_EQ(out.dest, dest + "/" + kName + "/");
    // 30 messages plus the readme and the manifest.
    EXPECT_EQ(out.copied, 32);
    EXPECT_EQ(phases, (QStringList{"exp.ph.copy", "exp.ph.verify2"}));
    EXPECT_EQ(readFile(out.dest + "Acc/Inbox/07.eml"), "Subject: 7\r\n\r\nbody\r\n");
    EXPECT_TRUE(QFile::exists(out.dest + "MANIFEST.csv"));
    // The staged copy goes only after a successful finish; the failure tests below check that it
    // stays.
    EXPECT_FALSE(QFileInfo::exists(in.stagingRoot));
    EXPECT_FALSE(QFileInfo::exists(part()));
}

TEST_F(CopyRecheckTest, TheCopyIsDurableBeforeCheckTwoAndItsNameBeforeStagingGoes) {
    // The double takes the place of the disk operations from here to the end of the test, so it
    // must exist before run() is called.
    FileOpsDouble ops;
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    ASSERT_EQ(out.errorKey, "");
    // run() names the staged folder without its trailing slash when it removes it, and the double
    // compares paths as plain text.
    const QString staged = in.stagingRoot.chopped(1);
    // The result would be empty if the folder had never been removed, so 0 shows both that it was
    // and that no copy was still unsynced.
    EXPECT_EQ(ops.unsyncedWhenRemoved(staged), 0);
    // The contents are made durable under the temporary name, then the renamed folder, and only
    // then is the source removed. In another order a power cut could leave neither copy complete.
    EXPECT_EQ(ops.events(), (QStringList{"durable " + part(), "durable " + out.dest.chopped(1),
                                         "remove " + staged}));
}

TEST_F(CopyRecheckTest, ACopyThatCannotBeMadeDurableIsACopyFailure) {
    FileOpsDouble ops;
    ops.failDurability();
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "exp.copyFailed");
    // 5 is EIO, the error the double returns. It comes after the last file, so all 32 are counted
    // as copied.
    EXPECT_EQ(out.detail, "POSIX 5");
    EXPECT_EQ(out.copied, 32);
    EXPECT_EQ(phases, QStringList{"exp.ph.copy"}); // never checked from memory
    // Both copies are kept, so a later run can reuse what has already arrived.
    EXPECT_TRUE(QFileInfo::exists(part() + "Acc/Inbox/29.eml"));
    EXPECT_TRUE(QFileInfo::exists(in.stagingRoot + "Acc/Inbox/29.eml"));
    EXPECT_EQ(ops.unsyncedWhenRemoved(in.stagingRoot.chopped(1)), std::nullopt);
}

TEST_F(CopyRecheckTest, TakenNamesGiveTheNextFreeSuffix) {
    QDir().mkpath(dest + "/" + kName);
    writeFile(dest + "/" + kName + "_2", "a file takes the name too");
    // Numbering starts at _2, and a plain file blocks a name as much as a folder does, so the next
    // free one is _3.
    EXPECT_EQ(CopyRecheck::freeBase(dest, kName, {}), kName + "_3");
    // The extension is part of the name that is looked for: no .zip of this name exists, so no
    // number is needed.
    EXPECT_EQ(CopyRecheck::freeBase(dest, kName, ".zip"), kName);
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.dest, dest + "/" + kName + "_3/");
}

TEST_F(CopyRecheckTest, ResumeReusesMatchingFilesAndDropsStrangers) {
    // Of the files planted here only this one matches its row, so it is the one that can be
    // reused.
    writeFile(part() + "Acc/Inbox/00.eml", "Subject: 0\r\n\r\nbody\r\n");
    writeFile(part() + "Acc/Inbox/01.eml", "damaged");
    writeFile(part() + "Acc/Inbox/stray.eml", "not in this export");
    writeFile(part() + "MANIFEST.csv", "old");
    // A link where a message belongs, and a pipe and a link that belong nowhere.
    ASSERT_TRUE(QFile::link(part() + "gone", part() + "Acc/Inbox/02.eml"));
    ASSERT_TRUE(QFile::link(part() + "gone", part() + "Acc/stray-link"));
    // Opening a pipe to read it would wait for a writer, so a run that tried to read this stray
    // entry would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(part() + "Acc/pipe").constData(), 0600), 0);
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "");
    EXPECT_EQ(out.reused, 1);
    // 32 files less the one reused. The damaged file, the link in place of 02.eml and the old
    // manifest are all replaced.
    EXPECT_EQ(out.copied, 31);
    EXPECT_EQ(readFile(out.dest + "Acc/Inbox/02.eml"), "Subject: 2\r\n\r\nbody\r\n");
    // exists() follows links and would say false for this broken one even if it were still there,
    // so the link itself is asked about.
    EXPECT_FALSE(QFileInfo(out.dest + "Acc/stray-link").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(out.dest + "Acc/pipe"));
    EXPECT_EQ(readFile(out.dest + "Acc/Inbox/01.eml"), "Subject: 1\r\n\r\nbody\r\n");
    EXPECT_EQ(readFile(out.dest + "MANIFEST.csv"), "path,bytes,sha256,message_id\n");
    EXPECT_FALSE(QFileInfo::exists(out.dest + "Acc/Inbox/stray.eml"));
}

TEST_F(CopyRecheckTest, CheckTwoMismatchDropsTheTemporaryCopyAndKeepsStaging) {
    // The copy will equal its source but not the digest in its row, so the failure has to come
    // from the check after copying.
    in.rows[3].sha = QString(64, '0');
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "exp.failed");
    EXPECT_EQ(out.dest, "");
    // Unlike after a copy error, the temporary folder is removed, so a later run cannot build on
    // contents that failed the check.
    EXPECT_FALSE(QFileInfo::exists(part()));
    EXPECT_TRUE(QFileInfo::exists(in.stagingRoot + "Acc/Inbox/03.eml"));
    EXPECT_FALSE(QFileInfo::exists(dest + "/" + kName));
}

TEST_F(CopyRecheckTest, DestinationFillingUpStopsAtTheNextCheckAndKeepsTheCopy) {
    int asked = 0;
    hooks.freeBytes = [&](const QString&) -> std::optional<qint64> {
        // The first answer lets the run begin; each later one reports a nearly full volume.
        return ++asked == 1 ? std::optional<qint64>(10'000'000'000) : 1000;
    };
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "exp.diskLow");
    // The run stops with one file copied, and that file stays in the temporary folder for the next
    // attempt.
    EXPECT_EQ(out.copied, 1);
    EXPECT_TRUE(QFileInfo::exists(part() + "Acc/Inbox/00.eml"));
    EXPECT_TRUE(QFileInfo::exists(in.stagingRoot));
}

TEST_F(CopyRecheckTest, NoRoomBeforeCopyingTouchesNothing) {
    in.destPath = testing_support::baseDir() + "/Other";
    QDir().mkpath(in.destPath);
    // The reserve depends on whether the destination shares a volume with staging, so the test
    // works out which one applies on this machine.
    const qint64 reserve = Exporter::sameVolume(in.destPath, Paths::staging())
                               ? Exporter::reserveBytes
                               : Exporter::destReserveBytes;
    hooks.freeBytes = [&](const QString&) -> std::optional<qint64> {
        // One byte less than needed. The messages take 10 × 20 + 20 × 21 = 620 bytes and a
        // twentieth of that is 31, so 651 plus the reserve is required and 650 plus the reserve is
        // offered.
        return in.bytes + in.bytes / 20 + reserve - 1;
    };
    EXPECT_EQ(CopyRecheck::run(in, hooks).errorKey, "exp.noSpace");
    // The refusal comes before the temporary folder is made and before the first phase is
    // announced.
    EXPECT_TRUE(QDir(in.destPath).isEmpty());
    EXPECT_TRUE(phases.isEmpty());
}

TEST_F(CopyRecheckTest, UnreadableSourceIsACopyFailureWithItsCause) {
    // The row for 05.eml stays, so the run meets a listed file that is gone. The detail below is
    // 2, ENOENT, and files copied before it are kept.
    QFile::remove(in.stagingRoot + "Acc/Inbox/05.eml");
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "exp.copyFailed");
    EXPECT_EQ(out.detail, "POSIX 2");
    EXPECT_TRUE(QFileInfo::exists(part() + "Acc/Inbox/04.eml"));
}

TEST_F(CopyRecheckTest, ZipFromAnEarlierAttemptIsReusedByItsDigest) {
    in.zip = true;
    in.zipPath = Paths::staging() + kName + ".zip";
    writeFile(in.zipPath, "PK pretend archive");
    in.zipSha = *Exporter::sha256(in.zipPath);
    in.zipBytes = QFileInfo(in.zipPath).size();
    // The leftover has the same bytes as the staged archive, so its digest matches and it only
    // needs its final name.
    writeFile(dest + "/" + kName + ".zip.dovane-part", "PK pretend archive");
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "");
    EXPECT_EQ(out.reused, 1);
    // With `zip` set the single archive is the whole export; the 32 staged files are not copied
    // one by one.
    EXPECT_EQ(out.copied, 0);
    EXPECT_EQ(out.dest, dest + "/" + kName + ".zip");
    EXPECT_FALSE(QFileInfo::exists(in.zipPath));
    EXPECT_EQ(readFile(out.dest), "PK pretend archive");
}

TEST_F(CopyRecheckTest, AStaleZipPartIsReplacedAndAnExistingArchiveStays) {
    in.zip = true;
    in.zipPath = Paths::staging() + kName + ".zip";
    writeFile(in.zipPath, "PK the new archive");
    in.zipSha = *Exporter::sha256(in.zipPath);
    in.zipBytes = QFileInfo(in.zipPath).size();
    // The plain name is taken, so this run uses _2 for both the archive and its temporary file.
    writeFile(dest + "/" + kName + ".zip", "PK an archive the user keeps");
    // This text is 18 bytes long, the same as the new archive, so size alone cannot tell them
    // apart and the digest has to.
    writeFile(dest + "/" + kName + "_2.zip.dovane-part", "PK half an old cop");
    const CopyRecheck::Outcome out = CopyRecheck::run(in, hooks);
    EXPECT_EQ(out.errorKey, "");
    EXPECT_EQ(out.reused, 0);
    EXPECT_EQ(out.copied, 1);
    EXPECT_EQ(out.dest, dest + "/" + kName + "_2.zip");
    EXPECT_EQ(readFile(out.dest), "PK the new archive");
    EXPECT_EQ(readFile(dest + "/" + kName + ".zip"), "PK an archive the user keeps");
    // The temporary file became the archive, so nothing is left under its old name.
    EXPECT_FALSE(QFileInfo::exists(dest + "/" + kName + "_2.zip.dovane-part"));
}
