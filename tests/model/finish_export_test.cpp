// Finishing an export from a staging folder the real stand-in engine wrote, to a destination in
// the test's base folder.
#include "export/ExportManifest.h"
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "model/FinishExport.h"
#include "platform/ChildProcess.h"
#include "tests/standin/ExportFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

const QDateTime kSpring(QDate(2023, 4, 10), QTime(9, 0));
const QString kName = QStringLiteral("Dovane-Export_2026-12-16_0700");

class FinishExportTest : public ExportFixture {
protected:
    QString dest;
    std::mutex mutex;
    QStringList phases;

    void SetUp() override {
        ExportFixture::SetUp();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        const QString quoted = fx::message("work", ".Projects", "3.M3.h:2,F", kSpring);
        writeFile(quoted, "From: a@example.org\r\nSubject: Say \"hi\", now\r\n"
                          "Message-ID: <a\"b@example.org>\r\n\r\nbody\r\n");
        QFile(quoted).open(QIODevice::ReadWrite);
        learnIds();
        dest = testing_support::baseDir() + "/Dest";
        QDir().mkpath(dest);
    }

    // The engine run as the program starts it; returns the messages it reported saved.
    int stage() {
        listFolders({"work/Inbox", "work/Projects"});
        const QStringList f = fields(runExport());
        EXPECT_EQ(f.value(0), "OK");
        return f.value(1).toInt();
    }

    FinishExport::Args args(int saved) {
        FinishExport::Args a;
        a.stagingRoot = root();
        a.name = kName;
        a.expected = saved;
        a.scopeTotal = saved;
        a.dest.path = dest;
        return a;
    }

    ExportResult finish(const FinishExport::Args& a,
                        std::function<std::optional<qint64>(const QString&)> free = {}) {
        FinishExport::Hooks hooks;
        hooks.phase = [this](const QString& key, std::optional<double>) {
            std::lock_guard lock(mutex);
            phases.append(key);
        };
        hooks.freeBytes = free ? free : [](const QString&) { return std::optional<qint64>(); };
        return FinishExport::run(a, hooks);
    }
};

} // namespace

TEST_F(FinishExportTest, EndsAtTheDestinationWithItsSummaryFiles) {
    const int saved = stage();
    ASSERT_EQ(saved, 3);
    const ExportResult r = finish(args(saved));
    EXPECT_EQ(r.errorKey, "");
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.partial);
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(r.dest, dest + "/" + kName + "/");
    EXPECT_EQ(r.keptPath, "");
    EXPECT_EQ(phases, (QStringList{"exp.ph.verify1", "exp.ph.copy", "exp.ph.verify2"}));
    EXPECT_FALSE(QFileInfo::exists(root()));

    const QList<QStringList> manifest =
        Cleanup::csvParse(QString::fromUtf8(readFile(r.dest + "MANIFEST.csv")));
    ASSERT_EQ(manifest.size(), 4);
    EXPECT_EQ(manifest[0], (QStringList{"path", "bytes", "sha256", "message_id"}));
    qint64 total = 0;
    for (int i = 1; i < 4; ++i) {
        const QString file = r.dest + manifest[i][0];
        EXPECT_EQ(manifest[i][1].toLongLong(), QFileInfo(file).size());
        EXPECT_EQ(manifest[i][2], Exporter::sha256(file).value_or("?"));
        total += manifest[i][1].toLongLong();
    }
    EXPECT_EQ(r.bytes, total);
    // The quote in the path and in the Message-ID are doubled inside their quoted fields.
    EXPECT_TRUE(readFile(r.dest + "MANIFEST.csv").contains("Say \"\"hi\"\", now.eml\","));
    EXPECT_TRUE(readFile(r.dest + "MANIFEST.csv").contains(",\"<a\"\"b@example.org>\"\n"));

    const QList<QStringList> meta =
        Cleanup::csvParseLines(QString::fromUtf8(readFile(r.dest + "MANIFEST-META.csv")));
    ASSERT_EQ(meta.size(), 4);
    EXPECT_EQ(meta[0], Cleanup::metaHeader());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(meta[i][0], manifest[i][0]);

    const QString readme = QString::fromUtf8(readFile(r.dest + "README.txt"));
    EXPECT_TRUE(readme.startsWith("Dovane export "));
    EXPECT_TRUE(readme.contains("\nmessages: 3\nbytes: " + QString::number(total) + "\n"));
    EXPECT_FALSE(readme.contains("recovery: "));
}

TEST_F(FinishExportTest, NothingExportedRemovesTheStagingRoot) {
    QDir().mkpath(root());
    const ExportResult r = finish(args(0));
    EXPECT_EQ(r.errorKey, "exp.nothing");
    EXPECT_EQ(r.keptPath, "");
    EXPECT_EQ(r.files, 0);
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(FinishExportTest, AnInvalidFileIsListedAndMakesThePartialExport) {
    const int saved = stage();
    Exporter::applyNames(root()); // the names the files keep from here on
    const QStringList staged = Exporter::listEml(root());
    ASSERT_EQ(staged.size(), 3);
    writeFile(root() + staged[0], "");
    const ExportResult r = finish(args(saved));
    EXPECT_EQ(r.errorKey, "");
    EXPECT_EQ(r.invalid, 1);
    EXPECT_TRUE(r.partial);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.files, 3);
    EXPECT_TRUE(
        readFile(r.dest + "MANIFEST.csv").contains(Exporter::csvEscape(staged[0]).toUtf8()));
    EXPECT_TRUE(QFileInfo::exists(r.dest + staged[0]));
}

TEST_F(FinishExportTest, TheRecoveryLineCountsQuarantinedFiles) {
    const int saved = stage();
    writeFile(Reconcile::quarantineDir(root()) + "work/Inbox/9.eml", "torn");
    const ExportResult r = finish(args(saved));
    EXPECT_TRUE(readFile(r.dest + "README.txt")
                    .contains("recovery: 1 incomplete file(s) from an interrupted run"));
}

TEST_F(FinishExportTest, ZippedExportHoldsTheFolderAsItsTopEntry) {
    const int saved = stage();
    FinishExport::Args a = args(saved);
    a.zip = true;
    const ExportResult r = finish(a);
    EXPECT_EQ(r.errorKey, "");
    EXPECT_EQ(r.dest, dest + "/" + kName + ".zip");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(phases,
              (QStringList{"exp.ph.verify1", "exp.ph.zip", "exp.ph.copy", "exp.ph.verify2"}));
    EXPECT_FALSE(QFileInfo::exists(Paths::staging() + kName + ".zip"));
    EXPECT_FALSE(QFileInfo::exists(Paths::staging() + kName + ".zip.part"));
    EXPECT_FALSE(QFileInfo::exists(root()));
    const QString listing =
        QString::fromUtf8(platform::runForOutput({"/usr/bin/unzip", {"-Z1", r.dest}, std::nullopt},
                                                 std::chrono::seconds(60))
                              .value_or(QByteArray()));
    EXPECT_TRUE(listing.contains(kName + "/MANIFEST.csv\n"));
    EXPECT_TRUE(listing.contains(kName + "/README.txt\n"));
}

TEST_F(FinishExportTest, TooLittleStagingRoomToZipKeepsTheStagedCopy) {
    const int saved = stage();
    FinishExport::Args a = args(saved);
    a.zip = true;
    const ExportResult r = finish(a, [](const QString&) { return std::optional<qint64>(1000); });
    EXPECT_EQ(r.errorKey, "exp.diskLow");
    EXPECT_EQ(r.keptPath, root());
    EXPECT_EQ(r.dest, "");
    EXPECT_TRUE(QFileInfo::exists(root() + "MANIFEST.csv"));
    EXPECT_FALSE(QFileInfo::exists(Paths::staging() + kName + ".zip"));
    EXPECT_FALSE(phases.contains("exp.ph.zip"));
}

TEST(FinishExportRules, Unaccounted) {
    struct Case {
        int scope, saved, errors, partial, abort, expected;
    };
    for (const Case& c :
         {Case{100, 95, 2, 1, 0, 2}, Case{0, 5, 0, 0, 0, 0}, Case{100, 90, 0, 0, -9000, 0},
          Case{10, 12, 0, 0, 0, 0}, Case{1, 0, 0, 0, 0, 1}})
        EXPECT_EQ(FinishExport::unaccounted(c.scope, c.saved, c.errors, c.partial, c.abort),
                  c.expected)
            << c.scope << " " << c.saved;
}

TEST(FinishExportRules, CheckOneCleanNeedsEveryCountRight) {
    ExportResult r;
    r.files = 95;
    EXPECT_TRUE(FinishExport::clean(r, 95));
    EXPECT_FALSE(FinishExport::clean(r, 96));
    r.unaccounted = 2;
    EXPECT_FALSE(FinishExport::clean(r, 95));
    r.unaccounted = 0;
    r.abortCode = -9000;
    EXPECT_FALSE(FinishExport::clean(r, 95));
}

TEST(FinishExportRules, CloudPathsAboveTheLimitAreZipped) {
    Dest cloud;
    cloud.kind = DestKind::cloud;
    const QString name(30, 'n');
    cloud.path = QString(300, 'p');
    EXPECT_FALSE(FinishExport::cloudNeedsZip(cloud, name, 48)); // 300 + 30 + 48 + 2 = 380
    EXPECT_TRUE(FinishExport::cloudNeedsZip(cloud, name, 49));
    Dest local = cloud;
    local.kind = DestKind::external;
    EXPECT_FALSE(FinishExport::cloudNeedsZip(local, name, 200));
}
