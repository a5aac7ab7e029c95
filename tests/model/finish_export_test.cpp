// Finishing an export from a staging folder the real stand-in engine wrote, to a destination in
// the test's base folder.
#include "export/ExportManifest.h"
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "model/FinishExport.h"
#include "platform/ChildProcess.h"
#include "tests/export/FileOpsDouble.h"
#include "tests/standin/ExportFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

using mailbox_fixture::kSpring;
// Calls FinishExport::run directly, without a Model, on what the engine staged. Phases, notes and
// free space pass through hooks, which lets a test watch the steps, stop between them or pretend a
// disk is full.
class FinishExportTest : public ExportFixture {
protected:
    QString dest;
    // Held by the phase hook for each append, so calls from several threads cannot damage the
    // list. Tests read the list only after run() has returned.
    std::mutex mutex;
    QStringList phases;

    void SetUp() override {
        ExportFixture::SetUp();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        const QString quoted = fx::message("work", ".Projects", "3.M3.h:2,F", kSpring);
        // The subject becomes part of the file name and the Message-ID has a column of its own, so
        // these quotes and the comma put both through the CSV escaping.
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

    // Scope and expected count both equal what was saved, so nothing is unaccounted for. Tests
    // that need an archive or a continued finishing set `zip` or `finish` on the result.
    FinishExport::Args args(int saved) {
        FinishExport::Args a;
        a.stagingRoot = root();
        a.name = ExportFixture::name();
        a.expected = saved;
        a.scopeTotal = saved;
        a.dest.path = dest;
        return a;
    }

    ExportResult finish(const FinishExport::Args& a,
                        std::function<std::optional<qint64>(const QString&)> free = {},
                        std::function<bool(const FinishState&)> note = {}) {
        FinishExport::Hooks hooks;
        // May be empty: a run without a note hook still goes through to the end.
        hooks.note = note;
        hooks.phase = [this](const QString& key, std::optional<double>) {
            std::lock_guard lock(mutex);
            phases.append(key);
        };
        // By default the free space is unknown, and an unknown amount does not stop the run. Only
        // a test that passes its own function makes the room count.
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
    EXPECT_EQ(r.dest, dest + "/" + ExportFixture::name() + "/");
    EXPECT_EQ(r.keptPath, "");
    // The staged files are checked first, then copied, then checked again at the destination. Only
    // after that may the staged copy go.
    EXPECT_EQ(phases, (QStringList{"exp.ph.verify1", "exp.ph.copy", "exp.ph.verify2"}));
    EXPECT_FALSE(QFileInfo::exists(root()));

    const QList<QStringList> manifest =
        Cleanup::csvParse(QString::fromUtf8(readFile(r.dest + "MANIFEST.csv")));
    // One header row and three messages, which is why the loops below start at 1.
    ASSERT_EQ(manifest.size(), 4);
    EXPECT_EQ(manifest[0], (QStringList{"path", "bytes", "sha256", "message_id"}));
    qint64 total = 0;
    for (int i = 1; i < 4; ++i) {
        const QString file = r.dest + manifest[i][0];
        EXPECT_EQ(manifest[i][1].toLongLong(), QFileInfo(file).size());
        // "?" cannot equal a digest, so a file that cannot be read fails here instead of comparing
        // as empty.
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
    // Both manifests list the messages in the same order, so their rows can be paired by index.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(meta[i][0], manifest[i][0]);

    const QString readme = QString::fromUtf8(readFile(r.dest + "README.txt"));
    EXPECT_TRUE(readme.startsWith("Dovane export "));
    EXPECT_TRUE(readme.contains("\nmessages: 3\nbytes: " + QString::number(total) + "\n"));
    EXPECT_FALSE(readme.contains("recovery: "));
}

TEST_F(FinishExportTest, NothingExportedRemovesTheStagingRoot) {
    // An empty staging folder holds nothing worth a later attempt, so the run removes it and
    // reports no kept path.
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
    // The first and last are damaged below; the middle one stays whole, and its name must not
    // appear in the log.
    ASSERT_EQ(staged.size(), 3);
    // An empty file and one without the end of its header.
    writeFile(root() + staged[0], "");
    writeFile(root() + staged[2], "Subject: cut");
    const ExportResult r = finish(args(saved));
    // The log names each, with why it is invalid.
    const QString log = QString::fromUtf8(readFile(Paths::appLog()));
    EXPECT_TRUE(log.contains("export: fișier invalid (verificarea 1): " + staged[0] + " (empty)"))
        << log.toStdString();
    EXPECT_TRUE(
        log.contains("export: fișier invalid (verificarea 1): " + staged[2] + " (no-header-end)"));
    EXPECT_FALSE(log.contains(staged[1]));
    EXPECT_EQ(r.errorKey, "");
    EXPECT_EQ(r.invalid, 2);
    EXPECT_TRUE(r.partial);
    EXPECT_FALSE(r.ok);
    // Invalid files are still exported and listed: 3 files, of which 2 are invalid. Only the
    // verdict changes.
    EXPECT_EQ(r.files, 3);
    // A name may contain quotes, so it is looked for in the form in which the manifest writes it.
    EXPECT_TRUE(
        readFile(r.dest + "MANIFEST.csv").contains(Exporter::csvEscape(staged[0]).toUtf8()));
    EXPECT_TRUE(QFileInfo::exists(r.dest + staged[0]));
}

TEST_F(FinishExportTest, TheRecoveryLineCountsQuarantinedFiles) {
    const int saved = stage();
    // No exported message has this name, so the file counts as a remnant. A quarantined file that
    // merely repeats an exported message is not counted.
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
    EXPECT_EQ(r.dest, dest + "/" + ExportFixture::name() + ".zip");
    EXPECT_TRUE(r.ok);
    // The archive is made in staging and then copied, so packing comes before the copy and adds a
    // phase. The archive and its unfinished form must both be gone from staging afterwards.
    EXPECT_EQ(phases,
              (QStringList{"exp.ph.verify1", "exp.ph.zip", "exp.ph.copy", "exp.ph.verify2"}));
    EXPECT_FALSE(QFileInfo::exists(Paths::staging() + ExportFixture::name() + ".zip"));
    EXPECT_FALSE(QFileInfo::exists(Paths::staging() + ExportFixture::name() + ".zip.part"));
    EXPECT_FALSE(QFileInfo::exists(root()));
    // -Z1 prints the bare entry names, one on each line. If the tool fails, the listing is empty
    // and the expectations below report it.
    const QString listing =
        QString::fromUtf8(platform::runForOutput({"/usr/bin/unzip", {"-Z1", r.dest}, std::nullopt},
                                                 std::chrono::seconds(60))
                              .value_or(QByteArray()));
    EXPECT_TRUE(listing.contains(ExportFixture::name() + "/MANIFEST.csv\n"));
    EXPECT_TRUE(listing.contains(ExportFixture::name() + "/README.txt\n"));
}

TEST_F(FinishExportTest, TooLittleStagingRoomToZipKeepsTheStagedCopy) {
    const int saved = stage();
    FinishExport::Args a = args(saved);
    a.zip = true;
    // 1000 bytes cannot hold the archive. The room is checked before packing starts, so the zip
    // phase is not even announced.
    const ExportResult r = finish(a, [](const QString&) { return std::optional<qint64>(1000); });
    EXPECT_EQ(r.errorKey, "exp.diskLow");
    EXPECT_EQ(r.keptPath, root());
    EXPECT_EQ(r.dest, "");
    // The manifest is already in the staged copy, which is kept whole for another attempt.
    EXPECT_TRUE(QFileInfo::exists(root() + "MANIFEST.csv"));
    EXPECT_FALSE(QFileInfo::exists(Paths::staging() + ExportFixture::name() + ".zip"));
    EXPECT_FALSE(phases.contains("exp.ph.zip"));
}

namespace {

// Everything below `root`, relative, sorted; folders end with "/".
QStringList tree(const QString& root) {
    QStringList out;
    // Hidden entries are included, so a leftover whose name starts with a dot shows up in
    // comparisons too.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // `root` must end with a slash, as its length is cut off the front: with "/d/", the path
        // "/d/a/b" gives "a/b". With "/d" it would give "/a/b".
        out.append(path.mid(root.size()) + (it.fileInfo().isDir() ? "/" : ""));
    }
    out.sort();
    return out;
}

// A copy of the folder `from` at `to`, as a stop of the program at that moment leaves it.
void snapshot(const QString& from, const QString& to) {
    QDir().mkpath(to);
    // The list is sorted, so "Work/" comes before "Work/a.eml" and the folder exists before a file
    // is copied into it. QFile::copy does not overwrite, so `to` must not hold these files yet.
    for (const QString& rel : tree(from)) {
        if (rel.endsWith(u'/'))
            QDir().mkpath(to + rel);
        else
            ASSERT_TRUE(QFile::copy(from + rel, to + rel)) << rel.toStdString();
    }
}

} // namespace

TEST_F(FinishExportTest, TheZipHoldsWhatTheFolderExportHolds) {
    const int saved = stage();
    FinishExport::Args a = args(saved);
    a.zip = true;
    // Makes sure the staging folder really holds this file, so that packing and copying would give
    // different lists if they treated it differently.
    ASSERT_TRUE(QFileInfo::exists(root() + Reconcile::regFile));
    const ExportResult zipped = finish(a);
    ASSERT_EQ(zipped.errorKey, "");
    QStringList entries =
        QString::fromUtf8(
            platform::runForOutput({"/usr/bin/unzip", {"-Z1", zipped.dest}, std::nullopt},
                                   std::chrono::seconds(60))
                .value_or(QByteArray()))
            .split(u'\n', Qt::SkipEmptyParts);
    // An archive lists its entries in packing order, so both lists are sorted before they are
    // compared.
    entries.sort();

    stage(); // the same mailbox again, as a folder export
    const ExportResult folder = finish(args(saved));
    ASSERT_EQ(folder.errorKey, "");
    // The archive has an entry for the top folder itself, while tree() leaves out the root it is
    // given, so that entry is added by hand.
    QStringList expected{ExportFixture::name() + "/"};
    for (const QString& rel : tree(folder.dest))
        expected.append(ExportFixture::name() + "/" + rel);
    expected.sort();
    EXPECT_EQ(entries, expected);
}

TEST_F(FinishExportTest, AStopAfterTheRenameEndsWithTheOneExportAlreadyJudged) {
    const int saved = stage();
    const QString stopped = testing_support::baseDir() + "/stopped/";
    QList<FinishState> noted;
    // The staged copy as a stop right after the rename leaves it.
    const ExportResult first = finish(args(saved), {}, [&](const FinishState& f) {
        noted.append(f);
        // At this note the export has its final name and the staged copy has not been removed yet,
        // so both exist at once.
        if (f.step == FinishState::Step::renamed) snapshot(root(), stopped);
        return true;
    });
    ASSERT_EQ(first.errorKey, "");
    // One note before the rename, already carrying the final path, and one after it. Between them
    // they tell a continued run how far the first one came.
    ASSERT_EQ(noted.size(), 2);
    EXPECT_EQ(noted[0].step, FinishState::Step::chosen);
    EXPECT_EQ(noted[0].dest, first.dest);
    EXPECT_EQ(noted[1].step, FinishState::Step::renamed);
    const QStringList exported = tree(first.dest);

    // With the first state, the run has to discover from the destination that the rename took
    // place; with the second, the note says so. Both must end alike.
    for (const FinishState& state : noted) { // stopped before or after noting the rename
        snapshot(stopped, root());
        // Were the staged messages judged again, this damage would change the verdict.
        const QStringList staged = Exporter::listEml(root());
        ASSERT_FALSE(staged.isEmpty());
        writeFile(root() + staged.first(), "");
        FinishExport::Args again = args(saved);
        again.finish = state;
        const ExportResult r = finish(again);
        // The whole result is compared, so the verdict, the counts and the path have to survive
        // although one staged message is now empty.
        EXPECT_EQ(r, first);
        EXPECT_FALSE(QFileInfo::exists(root()));
        // The destination holds the one export and nothing else: no second folder ending in "_2"
        // and no partial copy.
        EXPECT_EQ(
            tree(dest + "/"), QStringList{ExportFixture::name() + "/"} + [&] {
                QStringList inside;
                for (const QString& rel : exported)
                    inside.append(ExportFixture::name() + "/" + rel);
                return inside;
            }());
    }
}

TEST_F(FinishExportTest, ALinkedStagingFolderIsNeitherCheckedNorCopied) {
    const int saved = stage();
    const QString elsewhere = testing_support::baseDir() + "/elsewhere";
    // The slash is cut off so that the folder's own name is moved and then taken by the link.
    ASSERT_TRUE(QDir().rename(root().chopped(1), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, root().chopped(1)));
    const QStringList before = tree(elsewhere + "/");
    const ExportResult r = finish(args(saved));
    EXPECT_EQ(r.errorKey, "exp.failed");
    EXPECT_EQ(r.dest, "");
    // The listing is unchanged, so not even the summary files were written through the link.
    EXPECT_EQ(tree(elsewhere + "/"), before);
    EXPECT_EQ(tree(dest + "/"), QStringList());
}

TEST_F(FinishExportTest, AnExportGoneBeforeItWasRecordedIsNotRecorded) {
    const int saved = stage();
    std::optional<FinishState> renamed;
    const ExportResult first = finish(args(saved), {}, [&](const FinishState& f) {
        if (f.step == FinishState::Step::renamed) renamed = f;
        return true;
    });
    ASSERT_EQ(first.errorKey, "");
    ASSERT_TRUE(renamed.has_value());
    // The first run has already removed the staged copy, so after this neither copy is left. The
    // continued run must fail and has no path to report as kept.
    QDir(first.dest).removeRecursively(); // the user deleted it before the program came back
    FinishExport::Args again = args(saved);
    again.finish = renamed;
    const ExportResult r = finish(again);
    EXPECT_EQ(r.errorKey, "exp.failed");
    EXPECT_EQ(r.dest, "");
    EXPECT_EQ(r.keptPath, "");
}

TEST_F(FinishExportTest, AContinuedFinishingRemovesTheStagedCopyOnlyOnceTheExportIsDurable) {
    const int saved = stage();
    const QString stopped = testing_support::baseDir() + "/stopped/";
    std::optional<FinishState> renamed;
    const ExportResult first = finish(args(saved), {}, [&](const FinishState& f) {
        if (f.step == FinishState::Step::renamed) {
            renamed = f;
            snapshot(root(), stopped);
        }
        return true;
    });
    ASSERT_EQ(first.errorKey, "");
    ASSERT_TRUE(renamed.has_value());
    FinishExport::Args again = args(saved);
    again.finish = renamed;

    // The first run removed the staging folder, so it is put back as it was at the rename.
    snapshot(stopped, root());
    {
        // This double lives only in this block. The second attempt gets a new one that does not
        // fail and whose event list starts empty.
        FileOpsDouble ops;
        ops.failDurability(); // the medium cannot take the final name
        const ExportResult r = finish(again);
        EXPECT_EQ(r.errorKey, "exp.failed");
        // The result names the staged copy because the exported one may not outlast a power loss.
        // It is still there for the next attempt, which needs no new snapshot.
        EXPECT_EQ(r.keptPath, root());
        EXPECT_TRUE(QFileInfo::exists(root() + ExportManifest::manifestFile));
        EXPECT_EQ(ops.events(), QStringList()); // nothing removed
    }
    FileOpsDouble ops;
    const ExportResult r = finish(again);
    EXPECT_EQ(r, first);
    // The order is the point: the final name must be durable before the staged copy is removed, or
    // a power loss in between could take both.
    EXPECT_EQ(ops.events(), (QStringList{"durable " + first.dest, "remove " + root().chopped(1)}));
    EXPECT_FALSE(QFileInfo::exists(root()));
}

TEST_F(FinishExportTest, AStopBeforeTheRenameKeepsTheChosenNameAndTheCopy) {
    const int saved = stage();
    // The plain name is taken by an empty folder before the first run, and has to be free again
    // before the second.
    QDir().mkpath(dest + "/" +
                  ExportFixture::name()); // the first attempt has to take the name "_2"
    std::optional<FinishState> chosen;
    // The state is noted, then the program stops before the rename.
    const ExportResult first = finish(args(saved), {}, [&](const FinishState& f) {
        chosen = f;
        // Answering false stops the run before the rename. It is reported as failed, with the
        // staged copy still in place.
        return false;
    });
    EXPECT_EQ(first.errorKey, "exp.failed");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->dest, dest + "/" + ExportFixture::name() + "_2/");
    EXPECT_TRUE(QFileInfo::exists(root()));

    // A fresh choice would now pick the plain name and leave the copy made for "_2" behind. The
    // noted name has to win.
    QDir().rmdir(dest + "/" + ExportFixture::name()); // the plain name came free meanwhile
    FinishExport::Args again = args(saved);
    again.finish = chosen;
    const ExportResult r = finish(again);
    EXPECT_EQ(r.errorKey, "");
    EXPECT_EQ(r.dest, chosen->dest);
    // The pattern keeps only folders directly in the destination: "x_2/" matches, "x_2/Work/" does
    // not.
    EXPECT_EQ(tree(dest + "/").filter(QRegularExpression("^[^/]+/$")),
              QStringList{ExportFixture::name() + "_2/"});
    // Three reused files show that the messages copied by the first attempt were taken over.
    EXPECT_TRUE(
        readFile(Paths::appLog()).contains("copiere la destinație: refolosite=3 copiate=3"));
}

TEST_F(FinishExportTest, AQuarantinedCopyOfAnExportedMessageIsNotKept) {
    const int saved = stage();
    // The final names are applied first, so the quarantined copy has the same relative path as the
    // message it repeats.
    Exporter::applyNames(root());
    const QString staged = Exporter::listEml(root()).first();
    const QString aside = Reconcile::quarantineDir(root()) + staged;
    QDir().mkpath(QFileInfo(aside).path());
    ASSERT_TRUE(QFile::copy(root() + staged, aside));
    const ExportResult r = finish(args(saved));
    EXPECT_EQ(r.errorKey, "");
    EXPECT_FALSE(readFile(r.dest + "README.txt").contains("recovery: "));
    EXPECT_FALSE(QFileInfo::exists(Reconcile::quarantineDir(root())));
}

// An archive cut short is removed from staging by its export's name, and only from there.
TEST_F(FinishExportTest, WhatAnUnfinishedPackLeftGoesOnlyFromStaging) {
    const QString name = "Dovane-Export_2026-12-16_0700";
    const QString archive = Paths::staging() + name + ".zip";
    writeFile(archive, "a staged archive, made earlier");
    writeFile(archive + ".part", "made, not yet tested");
    writeFile(archive + ".part.Q7fk2a", "written whole, not yet named");
    // Beside staging, where a name with ".." would lead.
    const QString outside = QDir::cleanPath(Paths::staging() + "../" + name + ".zip.part.Q7fk2a");
    writeFile(outside, "not in staging");

    // Joined to the staging path, this name leads to `outside`, which has just the right ending.
    // It must be refused, not followed.
    EXPECT_EQ(FinishExport::dropUnfinishedPacking("../" + name), 0);
    EXPECT_EQ(FinishExport::dropUnfinishedPacking("Other"), 0);
    EXPECT_TRUE(QFileInfo::exists(outside));
    // Two are removed, ".part" and ".part.Q7fk2a". The complete archive shares the beginning of
    // its name with them but is neither counted nor touched.
    EXPECT_EQ(FinishExport::dropUnfinishedPacking(name), 2);
    EXPECT_FALSE(QFileInfo::exists(archive + ".part"));
    EXPECT_FALSE(QFileInfo::exists(archive + ".part.Q7fk2a"));
    EXPECT_TRUE(QFileInfo::exists(archive));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST(FinishExportRules, Unaccounted) {
    struct Case {
        int scope, saved, errors, partial, abort, expected;
    };
    // What is left of the scope after saved, errors and partial: 100 - 95 - 2 - 1 = 2. It is 0
    // when the scope is 0, when the run was aborted (the 10 missing of 100 are then expected), and
    // when more was saved than the scope held (10 - 12 does not become -2).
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
    // The counts match again, 95 of 95 with none unaccounted for, so the abort code alone makes
    // this one fail.
    r.abortCode = -9000;
    EXPECT_FALSE(FinishExport::clean(r, 95));
}

TEST(FinishExportRules, CloudPathsAboveTheLimitAreZipped) {
    Dest cloud;
    cloud.kind = DestKind::cloud;
    const QString name(30, 'n');
    cloud.path = QString(300, 'p');
    // The 2 stands for the separators around the name. A total of 380 still fits, and one
    // character more, 381, needs the archive.
    EXPECT_FALSE(FinishExport::cloudNeedsZip(cloud, name, 48)); // 300 + 30 + 48 + 2 = 380
    EXPECT_TRUE(FinishExport::cloudNeedsZip(cloud, name, 49));
    Dest local = cloud;
    local.kind = DestKind::external;
    // 300 + 30 + 200 + 2 = 532 is far above the limit, but the limit applies to cloud destinations
    // only.
    EXPECT_FALSE(FinishExport::cloudNeedsZip(local, name, 200));
}
