#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

QByteArray message(const QByteArray& token = "B_1_2", const QByteArray& text = "hello") {
    return "From: a@b\nContent-Type: multipart/mixed; boundary=\"" + token + "\"\n\n--" + token +
           "\n\n" + text + "\n--" + token + "--\n";
}

const QByteArray kDamaged = "no header end";

class ReconcileRunTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensure();
        root_ = Paths::staging() + "Dovane-Export_2026-02-02_0800/";
        inbox_ = root_ + "Acc/Inbox/";
        QDir().mkpath(inbox_);
    }
    void registry(const QByteArray& text) { writeFile(root_ + Reconcile::regFile, text); }
    QByteArray registry() const { return readFile(root_ + Reconcile::regFile); }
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
        EXPECT_FALSE(exists(Reconcile::quarantineDir(root_)));
        const Reconcile::Report real = Reconcile::run(root_, byCat, false);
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
    EXPECT_FALSE(exists(root_ + Reconcile::regFile + ".bak"));
}

TEST_F(ReconcileRunTest, AMissingFileIsRevertedAndTheOldRegistryKept) {
    registry("1\n2\n");
    writeFile(inbox_ + "1.eml", message());
    const Reconcile::Report r = both();
    EXPECT_EQ(r.keys, 2);
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.reverted, 1);
    EXPECT_EQ(registry(), "1\n");
    EXPECT_EQ(readFile(root_ + Reconcile::regFile + ".bak"), "1\n2\n");
}

TEST_F(ReconcileRunTest, ATornLineIsDroppedAndItsFileAdoptedAgain) {
    registry("1\n2");
    writeFile(inbox_ + "1.eml", message());
    writeFile(inbox_ + "2.eml", message("B_9_9", "two"));
    const Reconcile::Report r = both();
    EXPECT_EQ(r.tornLines, 1);
    EXPECT_EQ(r.keys, 1);
    EXPECT_EQ(r.adopted, 1);
    EXPECT_EQ(registry(), "1\n2\n");
}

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
        EXPECT_EQ(exists(inbox_ + "7.eml"), c.conflicts == 1);
        EXPECT_EQ(exists(quarantined("Acc/Inbox/7.eml")), c.duplicates == 1);
        EXPECT_EQ(registry(), "7\n");
    }
}

TEST_F(ReconcileRunTest, DamagedFilesGoToQuarantineWithNumberedNames) {
    for (int round = 1; round <= 3; ++round) {
        registry("1\n");
        writeFile(inbox_ + "1.eml", kDamaged);
        const Reconcile::Report r = Reconcile::run(root_, false, false);
        EXPECT_EQ(r.quarantined, 1);
        EXPECT_EQ(r.reverted, 1);
        EXPECT_FALSE(exists(inbox_ + "1.eml"));
    }
    EXPECT_EQ(readFile(quarantined("Acc/Inbox/1.eml")), kDamaged);
    EXPECT_TRUE(exists(quarantined("Acc/Inbox/1.eml.2")));
    EXPECT_TRUE(exists(quarantined("Acc/Inbox/1.eml.3")));
    EXPECT_EQ(Reconcile::quarantineCount(root_), 3);
    EXPECT_EQ(QFileInfo(Reconcile::quarantineDir(root_)).permissions() & 0x0077, 0);
    EXPECT_EQ(registry(), "");
}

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
    EXPECT_EQ(r.partRemoved, 1);
    EXPECT_FALSE(exists(inbox_ + "8.eml.part"));
}

TEST_F(ReconcileRunTest, BadNamesLinesAreIgnored) {
    registry("3\n");
    writeFile(inbox_ + "Renamed.eml", message());
    const QString outside = Paths::staging() + "Dovane-Export_other/";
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
    EXPECT_EQ(Reconcile::run(gone, false, false), Reconcile::Report{});
    EXPECT_FALSE(exists(gone));
    EXPECT_FALSE(exists(Reconcile::quarantineDir(gone)));
}
