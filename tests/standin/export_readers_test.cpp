// What the stand-in's export modes leave in staging, taken in by the program's own readers: the
// rename step, the message check and the reconciliation, over files a real engine run wrote.
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "tests/standin/ExportFixture.h"

#include <QFile>
#include <QSet>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

using mailbox_fixture::kSpring;

class ExportReadersTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        writeFile(fx::folder("work", ".Parts") + "/cur/5.M5.h:2,S",
                  "From: a@example.org\r\nSubject: Two parts\r\nMIME-Version: 1.0\r\n"
                  "Content-Type: multipart/mixed; boundary=\"outer-77\"\r\n\r\n"
                  "--outer-77\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
                  "--outer-77--\r\n");
        learnIds();
    }

    // Every file under the staging root with its bytes, by path relative to the root.
    static QHash<QString, QByteArray> snapshot() {
        QHash<QString, QByteArray> out;
        for (const QString& rel : filesEnding(""))
            out.insert(rel, readFile(root() + rel));
        return out;
    }

    // The final names the names file (or its done copy) asks for, relative to the root.
    static QStringList askedNames(const QString& file) {
        QStringList out;
        for (const QString& line : lines(file)) {
            const QStringList f = line.split(u'\t');
            out.append(f[0].mid(root().size()) + f[2]);
        }
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(ExportReadersTest, TheRenameStepDropsASecondSaveAndAppliesEveryName) {
    // The source method saves the same bytes twice; the save method makes new boundaries on
    // each save, so only the normalised hash sees the second file as the same message.
    struct Case {
        const char* method;
        const char* folder;
        const char* base;
        int nth;
        bool sameBytes;
    };
    for (const Case c :
         {Case{"source", "Inbox", "2.M2.h", 2, true}, Case{"save", "Parts", "5.M5.h", 1, false}}) {
        SCOPED_TRACE(c.method);
        QDir(root()).removeRecursively();
        qputenv("DOVANE_EXPORT", c.method);
        listFolders({QString("work/") + c.folder});
        faults(QByteArray("export\tsave-twice\t") + QByteArray::number(c.nth) + '\n');
        ASSERT_TRUE(runExport().startsWith("OK\t"));
        const QString dir = QString("Lucru/") + c.folder + '/';
        const QString twice = dir + mid(c.base) + ".eml";
        const QStringList asked = askedNames(".dovane-names.tsv");
        ASSERT_EQ(Exporter::listEml(root()).size(), asked.size() + 1);
        QString secondName;
        for (const QString& line : lines(".dovane-names.tsv"))
            if (line.split(u'\t')[1] == mid(c.base)) secondName = dir + line.split(u'\t')[2];
        ASSERT_TRUE(asked.contains(secondName));
        const QByteArray firstSave = readFile(root() + twice);
        const QByteArray secondSave = readFile(root() + secondName);
        EXPECT_EQ(firstSave == secondSave, c.sameBytes);

        EXPECT_EQ(Exporter::applyNames(root()), asked.size());
        EXPECT_EQ(Exporter::listEml(root()), asked);
        EXPECT_FALSE(QFile::exists(root() + twice));
        EXPECT_EQ(readFile(root() + secondName), secondSave);
        EXPECT_FALSE(QFile::exists(root() + Reconcile::namesFile));
        EXPECT_EQ(askedNames(Reconcile::doneNamesFile), asked);

        // The reconciliation finds every registered message under its new name.
        const Reconcile::Report report = Reconcile::run(root(), false, true);
        EXPECT_EQ(report.valid, asked.size());
        EXPECT_FALSE(report.changed()) << report.summary().toStdString();
    }
}

TEST_F(ExportReadersTest, AReconciledCrashResumesToEveryMessageOnce) {
    EXPECT_EQ(crashedExport(20, kSpring), "");
    const QStringList parts = filesEnding(".eml.part");
    ASSERT_EQ(parts.size(), 1);
    const QHash<QString, QByteArray> crashed = snapshot();

    // Nine whole lines; the cut tenth names a whole file, which is adopted again.
    Reconcile::Report expected;
    expected.keys = 9;
    expected.valid = 9;
    expected.adopted = 1;
    expected.partRemoved = 1;
    expected.tornLines = 1;
    expected.dryRun = true;
    EXPECT_EQ(Reconcile::run(root(), false, true), expected);
    EXPECT_EQ(snapshot(), crashed);
    EXPECT_FALSE(QFile::exists(Reconcile::quarantineDir(root())));

    expected.dryRun = false;
    EXPECT_EQ(Reconcile::run(root(), false, false), expected);
    EXPECT_TRUE(filesEnding(".part").isEmpty());
    QStringList registered = lines(Reconcile::regFile);
    registered.sort();
    QStringList staged;
    for (const QString& rel : Exporter::listEml(root()))
        staged.append(rel.section(u'/', -1).chopped(4));
    staged.sort();
    EXPECT_EQ(registered, staged);
    EXPECT_EQ(registered.size(), 10);
    EXPECT_TRUE(readFile(root() + Reconcile::regFile).endsWith('\n'));
    EXPECT_FALSE(Reconcile::run(root(), false, true).changed());

    QFile::remove(fx::root() + "/standin-faults.tsv");
    EXPECT_EQ(runExport(), "OK\t22\t0\t0\t22\t0\t0\t0\t0\tsource\t0\n");
    EXPECT_EQ(Exporter::applyNames(root()), 22);
    // Each message of the scope once, under its final name, with its Maildir bytes.
    const Mailbox box(fx::root());
    QStringList expectedFiles;
    // The message cut mid-save had its name asked before its file: asked again when saved.
    for (const QString& line : lines(Reconcile::doneNamesFile)) {
        const QStringList f = line.split(u'\t');
        const QString rel = f[0].mid(root().size()) + f[2];
        if (!expectedFiles.contains(rel)) expectedFiles.append(rel);
        EXPECT_EQ(readFile(root() + rel), readFile(box.filePath(f[1]))) << rel.toStdString();
    }
    expectedFiles.sort();
    EXPECT_EQ(expectedFiles.size(), 22);
    EXPECT_EQ(Exporter::listEml(root()), expectedFiles);
    const QStringList finalRegistry = lines(Reconcile::regFile);
    EXPECT_EQ(QSet<QString>(finalRegistry.begin(), finalRegistry.end()).size(), 22);
    const Reconcile::Report after = Reconcile::run(root(), false, true);
    EXPECT_EQ(after.valid, 22);
    EXPECT_FALSE(after.changed()) << after.summary().toStdString();
}
