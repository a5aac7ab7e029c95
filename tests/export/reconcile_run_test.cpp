/*
 * Runs the reconciler on small staging trees and checks that registry, files and report agree
 * afterwards. The registry holds a key per line, and a key's mail is found as <key>.eml or under a
 * new name given in a names file. Lines without a good file are dropped, valid files with a number
 * for a name are adopted, and damaged ones move to a quarantine folder. Many tests go through
 * both(), which compares a dry run with the real one; others call run() directly because they
 * repeat it or need a single mode.
 */
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The token is the boundary and the text is the content. Two messages that differ only in the
// token count as the same mail saved twice; a different text makes them a conflict.
QByteArray message(const QByteArray& token = "B_1_2", const QByteArray& text = "hello") {
    return "From: a@b\nContent-Type: multipart/mixed; boundary=\"" + token + "\"\n\n--" + token +
           "\n\n" + text + "\n--" + token + "--\n";
}

// Without a blank line the header never ends, so the file is judged damaged.
const QByteArray kDamaged = "no header end";

class ReconcileRunTest : public HomeTest {
protected:
    // Two tests call this again for each case to start afresh. In ARenamedFileIsPreferred the
    // second case expects no quarantined 7.eml, although the first case leaves one.
    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensure();
        // The final slash is needed: registry and file names are simply appended to this path.
        root_ = Paths::staging() + "Dovane-Export_2026-02-02_0800/";
        inbox_ = root_ + "Acc/Inbox/";
        QDir().mkpath(inbox_);
    }
    void registry(const QByteArray& text) { writeFile(root_ + Reconcile::regFile, text); }
    QByteArray registry() const { return readFile(root_ + Reconcile::regFile); }
    // Quarantine keeps a file's path relative to the staging root, so Acc/Inbox/7.eml is found
    // there under the same subfolders.
    QString quarantined(const QString& rel) const { return Reconcile::quarantineDir(root_) + rel; }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }

    // Runs dry first: it must count exactly what the real run then does, and change nothing.
    Reconcile::Report both(bool byCat = false) {
        const QByteArray before = registry();
        const QStringList files = everything();
        Reconcile::Report dry = Reconcile::run(root_, byCat, true);
        EXPECT_TRUE(dry.dryRun);
        EXPECT_EQ(registry(), before);
        EXPECT_EQ(everything(), files);
        // A dry run must not even create the quarantine folder. both() can therefore be used only
        // while that folder does not exist yet, which rules it out for a second round of damaged
        // files.
        EXPECT_FALSE(exists(Reconcile::quarantineDir(root_)));
        const Reconcile::Report real = Reconcile::run(root_, byCat, false);
        // The flag is the one permitted difference, so it is levelled before the reports are
        // compared as a whole.
        dry.dryRun = false;
        EXPECT_EQ(dry, real);
        return real;
    }
    QStringList everything() const {
        QStringList out;
        for (const QString& base : {root_, Reconcile::quarantineDir(root_)}) {
            QDir dir(base);
            for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
                out.append(base + f);
        }
        out.sort();
        return out;
    }

    QString root_;
    QString inbox_;
};

} // namespace

TEST_F(ReconcileRunTest, TheProgramReconcilesForRealUnlessToldOtherwise) {
    EXPECT_NE(dynamic_cast<Reconcile::StagingReconciler*>(Reconcile::installed().get()), nullptr);
}

TEST_F(ReconcileRunTest, ASingleValidLineChangesNothing) {
    registry("123\n");
    writeFile(inbox_ + "123.eml", message());
    const Reconcile::Report r = both();
    EXPECT_EQ(r.keys, 1);
    EXPECT_EQ(r.valid, 1);
    EXPECT_FALSE(r.changed());
    EXPECT_TRUE(Reconcile::run(root_, false, true).summary().endsWith(" (doar raport)"));
    // The backup is made only when the registry is rewritten, and here nothing changed.
    EXPECT_FALSE(exists(root_ + Reconcile::regFile + ".bak"));
}

TEST_F(ReconcileRunTest, AMissingFileIsRevertedAndTheOldRegistryKept) {
    registry("1\n2\n");
    writeFile(inbox_ + "1.eml", message());
    const Reconcile::Report r = both();
    // The key of the missing file still counts: 2 keys are 1 valid and 1 reverted.
    EXPECT_EQ(r.keys, 2);
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.reverted, 1);
    EXPECT_EQ(registry(), "1\n");
    EXPECT_EQ(readFile(root_ + Reconcile::regFile + ".bak"), "1\n2\n");
}

TEST_F(ReconcileRunTest, ATornLineIsDroppedAndItsFileAdoptedAgain) {
    // The last line has no line end, so it could be a key cut short and is not taken as one. That
    // leaves 2.eml without a line, and as a valid file with a number for a name it is adopted,
    // which writes the full line "2\n".
    registry("1\n2");
    writeFile(inbox_ + "1.eml", message());
    writeFile(inbox_ + "2.eml", message("B_9_9", "two"));
    const Reconcile::Report r = both();
    EXPECT_EQ(r.tornLines, 1);
    EXPECT_EQ(r.keys, 1);
    EXPECT_EQ(r.adopted, 1);
    EXPECT_EQ(registry(), "1\n2\n");
}

// The plain form is "456", the folder form "456@" and the folder. The folder form is used for a
// category export, or when the registry already has such a line. In the third case that line names
// no file and is itself reverted, yet it still decides the form.
TEST_F(ReconcileRunTest, AdoptionTakesThePlainOrTheFolderForm) {
    const struct {
        const char* what;
        QByteArray before;
        bool byCat;
        QByteArray after;
    } cases[] = {
        {"folder export", "", false, "456\n"},
        {"category export", "", true, "456@" + inbox_.toUtf8() + "\n"},
        {"registry already in folder form", "9@/elsewhere/\n", false,
         "456@" + inbox_.toUtf8() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        registry(c.before);
        writeFile(inbox_ + "456.eml", message());
        const Reconcile::Report r = both(c.byCat);
        EXPECT_EQ(r.adopted, 1);
        EXPECT_EQ(r.reverted, c.before.isEmpty() ? 0 : 1);
        EXPECT_EQ(registry(), c.after);
    }
}

TEST_F(ReconcileRunTest, ARenamedFileIsPreferred) {
    // A names line is folder, key and file name, separated by tabs. It ties Subject.eml to key 7,
    // so that key has two candidates as soon as 7.eml exists as well.
    const QString names = inbox_ + "\t7\tSubject.eml\n";
    const struct {
        const char* what;
        QByteArray plain;
        int duplicates;
        int conflicts;
    } cases[] = {
        {"same message saved twice", message("B_3_4"), 1, 0},
        {"different content", message("B_1_2", "changed"), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        registry("7\n");
        writeFile(root_ + Reconcile::doneNamesFile, names.toUtf8());
        writeFile(inbox_ + "Subject.eml", message("B_1_2"));
        writeFile(inbox_ + "7.eml", c.plain);
        const Reconcile::Report r = Reconcile::run(root_, false, false);
        EXPECT_EQ(r.valid, 1);
        EXPECT_EQ(r.duplicates, c.duplicates);
        EXPECT_EQ(r.conflicts, c.conflicts);
        EXPECT_TRUE(exists(inbox_ + "Subject.eml"));
        // A conflict leaves both files in place, since either may hold the content that matters. A
        // duplicate loses its plain copy to quarantine. The renamed file serves key 7 either way.
        EXPECT_EQ(exists(inbox_ + "7.eml"), c.conflicts == 1);
        EXPECT_EQ(exists(quarantined("Acc/Inbox/7.eml")), c.duplicates == 1);
        EXPECT_EQ(registry(), "7\n");
    }
}

TEST_F(ReconcileRunTest, DamagedFilesGoToQuarantineWithNumberedNames) {
    for (int round = 1; round <= 3; ++round) {
        // Each round has to write the line again, because the round before reverted it along with
        // the damaged file.
        registry("1\n");
        writeFile(inbox_ + "1.eml", kDamaged);
        const Reconcile::Report r = Reconcile::run(root_, false, false);
        EXPECT_EQ(r.quarantined, 1);
        EXPECT_EQ(r.reverted, 1);
        EXPECT_FALSE(exists(inbox_ + "1.eml"));
    }
    // The first file keeps its plain name and the later ones get .2 and .3, so nothing already in
    // quarantine is overwritten.
    EXPECT_EQ(readFile(quarantined("Acc/Inbox/1.eml")), kDamaged);
    EXPECT_TRUE(exists(quarantined("Acc/Inbox/1.eml.2")));
    EXPECT_TRUE(exists(quarantined("Acc/Inbox/1.eml.3")));
    EXPECT_EQ(Reconcile::quarantineCount(root_), 3);
    // In QFile's permission flags these hex digits are the rights of group and others; both must
    // be empty, as the folder holds mail.
    EXPECT_EQ(QFileInfo(Reconcile::quarantineDir(root_)).permissions() & 0x0077, 0);
    EXPECT_EQ(registry(), "");
}

TEST_F(ReconcileRunTest, QuarantineTakesOnlyFilesOfItsStagingFolder) {
    const QString other = testing_support::baseDir() + "/elsewhere.eml";
    writeFile(other, kDamaged);
    const QString q = Reconcile::quarantineDir(root_);
    Reconcile::quarantine(other, root_, q);
    // This path starts with the root as text but leads out of it through "..", so comparing the
    // beginning of the path is not enough.
    Reconcile::quarantine(root_ + "../elsewhere.eml", root_, q);
    EXPECT_TRUE(exists(other));
    EXPECT_EQ(Reconcile::quarantineCount(root_), 0);
}

// A name that is not a number gives no key. A valid file of this kind is counted and left alone,
// while a damaged one goes to quarantine all the same.
TEST_F(ReconcileRunTest, ForeignFilesStayUnregistered) {
    writeFile(inbox_ + "Notes.eml", message());
    writeFile(inbox_ + "Broken.eml", kDamaged);
    const Reconcile::Report r = both();
    EXPECT_EQ(r.foreign, 1);
    EXPECT_EQ(r.quarantined, 1);
    EXPECT_TRUE(exists(inbox_ + "Notes.eml"));
    EXPECT_TRUE(exists(quarantined("Acc/Inbox/Broken.eml")));
    EXPECT_EQ(registry(), "");
}

// A repeated key counts once, and the repeat alone is no reason to rewrite the registry.
TEST_F(ReconcileRunTest, RepeatedLinesAreNotCountedNorRewritten) {
    registry("5\n5\n");
    writeFile(inbox_ + "5.eml", message());
    const Reconcile::Report r = both();
    EXPECT_EQ(r.keys, 1);
    EXPECT_FALSE(r.changed());
    EXPECT_EQ(registry(), "5\n5\n");
}

TEST_F(ReconcileRunTest, PartFilesAreCountedThenRemoved) {
    writeFile(inbox_ + "8.eml.part", "half");
    const Reconcile::Report r = both();
    // both() has already shown that the dry run counts the file too; its removal belongs to the
    // real run.
    EXPECT_EQ(r.partRemoved, 1);
    EXPECT_FALSE(exists(inbox_ + "8.eml.part"));
}

TEST_F(ReconcileRunTest, BadNamesLinesAreIgnored) {
    registry("3\n");
    writeFile(inbox_ + "Renamed.eml", message());
    const QString outside = Paths::staging() + "Dovane-Export_other/";
    // Three unusable lines: a folder of another export, a folder written with "..", though it
    // leads to the inbox, and a key that is not a plain number. If one were accepted, Renamed.eml
    // would serve key 3 and nothing would be reverted.
    writeFile(root_ + Reconcile::namesFile,
              (outside + "\t3\tRenamed.eml\n" + root_ + "Acc/../Acc/Inbox/\t3\tRenamed.eml\n" +
               inbox_ + "\t3a\tRenamed.eml\n")
                  .toUtf8());
    const Reconcile::Report r = Reconcile::run(root_, false, true);
    EXPECT_EQ(r.reverted, 1) << "no usable line ties the renamed file to key 3";
    EXPECT_EQ(r.foreign, 1);
}

TEST_F(ReconcileRunTest, AFolderThatDoesNotExistGivesZeros) {
    const QString gone = Paths::staging() + "Dovane-Export_gone/";
    // Even a real run must not create the folder or its quarantine; the report stays at its
    // defaults.
    EXPECT_EQ(Reconcile::run(gone, false, false), Reconcile::Report{});
    EXPECT_FALSE(exists(gone));
    EXPECT_FALSE(exists(Reconcile::quarantineDir(gone)));
}

TEST_F(ReconcileRunTest, ARegistryThatIsAFifoOrALinkIsReplacedNeverReadOrCopied) {
    const QString outside = baseDir() + "/outside.txt";
    for (const char* kind : {"fifo", "link"}) {
        // The first pass leaves a regular registry file behind, and mkfifo or symlink would fail
        // on a path that is taken.
        QFile::remove(root_ + Reconcile::regFile);
        QFile::remove(root_ + Reconcile::regFile + ".bak");
        writeFile(inbox_ + "7.eml", message());
        // Following the link would give keys 7 and 99. The expected count of 0 keys shows that the
        // content was not used, and 7.eml is then adopted as a file without a line.
        writeFile(outside, "7\n99\n");
        const QByteArray reg = QFile::encodeName(root_ + Reconcile::regFile);
        if (QByteArray(kind) == "fifo")
            ASSERT_EQ(::mkfifo(reg.constData(), 0600), 0);
        else
            ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), reg.constData()), 0);
        // A FIFO opened for reading would wait for a writer for good.
        auto done =
            std::async(std::launch::async, [&] { return Reconcile::run(root_, false, false); });
        // The run has its own thread so that a read stuck on the FIFO shows up as a failed check
        // after 20 seconds.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << kind;
        const Reconcile::Report r = done.get();
        EXPECT_EQ(r.keys, 0) << kind;
        EXPECT_EQ(r.adopted, 1) << kind;
        EXPECT_FALSE(QFileInfo(root_ + Reconcile::regFile).isSymLink()) << kind;
        EXPECT_EQ(registry(), "7\n") << kind;
        // Making a backup would mean reading the FIFO or copying the link's target into the
        // staging folder.
        EXPECT_FALSE(QFileInfo::exists(root_ + Reconcile::regFile + ".bak")) << kind;
        EXPECT_EQ(readFile(outside), "7\n99\n") << kind;
    }
}

TEST_F(ReconcileRunTest, ALinkedStagingFolderIsLeftAlone) {
    const QString elsewhere = baseDir() + "/elsewhere/";
    QDir().mkpath(elsewhere + "Acc/Inbox");
    // The part file, the damaged mail and the line without a file would each give a run something
    // to do, so zeros mean that it stopped before looking inside.
    writeFile(elsewhere + "Acc/Inbox/1.eml.part", "half");
    writeFile(elsewhere + "Acc/Inbox/2.eml", kDamaged);
    writeFile(elsewhere + Reconcile::regFile, "3\n");
    const QString linked = Paths::staging() + "Dovane-Export_2026-02-02_0900";
    ASSERT_EQ(
        ::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(linked).constData()),
        0);
    for (bool dry : {true, false}) {
        Reconcile::Report zero;
        zero.dryRun = dry;
        // The final slash matters: POSIX resolves "link/" to the target folder, so a test for a
        // link on the path as given would see an ordinary folder.
        EXPECT_EQ(Reconcile::run(linked + "/", false, dry), zero);
    }
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "Acc/Inbox/1.eml.part"));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "Acc/Inbox/2.eml"));
    EXPECT_EQ(readFile(elsewhere + Reconcile::regFile), "3\n");
    EXPECT_FALSE(QFileInfo::exists(Reconcile::quarantineDir(linked + "/")));
}

TEST_F(ReconcileRunTest, RepeatsOfALineThatNamesNoFileCountOnce) {
    registry("5\n5\n6\n5\n");
    writeFile(inbox_ + "6.eml", message());
    const Reconcile::Report r = both();
    EXPECT_EQ(r.keys, 2);
    // The three lines with 5 are one key and one reversal, but they all leave the registry.
    EXPECT_EQ(r.reverted, 1);
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(registry(), "6\n");
}
