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

namespace {

// What a finished staging folder holds once its names are applied: each file with its bytes,
// the registry's lines and the distinct metadata lines (a message written again after a kill
// repeats its line).
struct Finished {
    QHash<QString, QByteArray> files;
    QSet<QString> registry;
    QSet<QString> meta;
    bool operator==(const Finished&) const = default;
};

Finished finished() {
    Finished out;
    for (const QString& rel : ExportFixture::filesEnding(""))
        if (!rel.startsWith(".dovane-"))
            out.files.insert(rel, readFile(ExportFixture::root() + rel));
    for (const QString& line : ExportFixture::lines(Reconcile::regFile))
        out.registry.insert(line);
    for (const QString& line : ExportFixture::lines(Reconcile::engineMetaFile))
        out.meta.insert(line);
    return out;
}

// The staged "<id>.eml" files (whole, under their final name in staging) that lack a names or
// a metadata line: none may, however the run was stopped.
QStringList undescribed() {
    QSet<QString> named, described;
    for (const QString& line : ExportFixture::lines(Reconcile::namesFile))
        named.insert(line.section(u'\t', 0, 1));
    for (const QString& line : ExportFixture::lines(Reconcile::engineMetaFile))
        described.insert(line.section(u'\t', 0, 1));
    QStringList out;
    for (const QString& rel : Exporter::listEml(ExportFixture::root())) {
        const QString key = ExportFixture::root() + rel.section(u'/', 0, -2) + u'/' + u'\t' +
                            rel.section(u'/', -1).chopped(4);
        if (!named.contains(key) || !described.contains(key)) out.append(rel);
    }
    return out;
}

} // namespace

TEST_F(ExportReadersTest, AnExportKilledAnywhereInABlockIsReconciledAndResumedToTheSameEnd) {
    for (int i = 0; i < 8; ++i)
        fx::message("work", ".Big", QString("b%1.M.h:2,S").arg(i), kSpring.addDays(i));
    learnIds();
    listFolders({"work/Inbox", "work/Big"});
    const QString whole = "OK\t10\t0\t0\t10\t0\t0\t0\t0\tsource\t0\n";
    ASSERT_EQ(runExport(), whole);
    ASSERT_EQ(Exporter::applyNames(root()), 10);
    const Finished never = finished();
    ASSERT_EQ(never.files.size(), 10);

    // Killed while a message's file is half written, and at every step of the block writes:
    // after the lines, between the renames, before the registry lines.
    QList<QByteArray> kills;
    for (int at : {0, 4, 9})
        kills.append("export\tcrash-after\t" + QByteArray::number(at) + '\n');
    for (int at = 0; at <= 10; ++at)
        kills.append("export\tcrash-in-block\t" + QByteArray::number(at) + '\n');
    for (const QByteArray& kill : kills) {
        SCOPED_TRACE(kill.trimmed().toStdString());
        QDir(root()).removeRecursively();
        faults(kill);
        EXPECT_EQ(runExport(), "");
        const QStringList bare = undescribed();
        EXPECT_TRUE(bare.isEmpty()) << bare.join(u' ').toStdString();
        const qsizetype staged = Exporter::listEml(root()).size();

        // Every whole file is kept: registered, or adopted from its id.
        const Reconcile::Report report = Reconcile::run(root(), false, false);
        EXPECT_EQ(report.valid + report.adopted, staged) << report.summary().toStdString();
        EXPECT_EQ(report.quarantined, 0);
        QFile::remove(fx::root() + "/standin-faults.tsv");
        EXPECT_EQ(runExport(), whole);
        EXPECT_EQ(Exporter::applyNames(root()), 10);
        EXPECT_TRUE(finished() == never);
    }
}
