// The model finishing an export the real stand-in engine staged: the recorded outcome, or the
// pause that keeps the staged copy for a later copy.
#include "export/Exporter.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "tests/standin/ExportFixture.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Leaves a finished engine run in staging, together with the record and destination needed to
// complete it, so that a test can begin directly with finalizeExport.
class FinalizeExportTest : public ExportFixture {
protected:
    PausedExport record;
    Dest dest;

    void SetUp() override {
        ExportFixture::SetUp();
        const QDateTime spring(QDate(2023, 4, 10), QTime(9, 0));
        fx::message("work", "", "1.M1.h:2,S", spring);
        fx::message("work", "", "2.M2.h:2,", spring);
        learnIds();
        listFolders({"work/Inbox"});
        const QStringList f = fields(runExport());
        ASSERT_EQ(f.value(0), "OK");
        record.name = ExportFixture::name();
        record.stagingRoot = root();
        record.destPath = testing_support::baseDir() + "/Dest";
        // The engine answers with tab-like fields: OK first, then the number saved. Using that
        // number as the scope too means no message is unaccounted for.
        record.n = f.value(1).toInt();
        record.scopeTotal = record.n;
        record.exportedFids = {fid("work/Inbox")};
        dest.id = "custom";
        dest.path = record.destPath;
    }

    static bool waitFor(Model& model, Step step) {
        return testing_support::waitUntil([&] { return model.step() == step; });
    }
};

} // namespace

TEST_F(FinalizeExportTest, EndsInTheDoneStepWithEverythingRecorded) {
    QDir().mkpath(dest.path);
    Model model;
    model.setStep(Step::exporting);
    model.exportRun()->finalizeExport(record, dest, 0);
    // Read before any event runs: the record is already stored when finalizeExport returns, so a
    // stop during the copy still leaves something to continue from.
    ASSERT_TRUE(PausedExport::fromJson(State::get("pausedExport").toUtf8()));
    EXPECT_EQ(PausedExport::fromJson(State::get("pausedExport").toUtf8())->phase, "finalizing");
    ASSERT_TRUE(waitFor(model, Step::exportDone));

    // Phase updates arrive in order, all before the completion.
    EXPECT_EQ(model.phaseText(), model.t("exp.ph.verify2"));
    EXPECT_EQ(model.progress(), std::optional<double>(0.0));
    const ExportResult r = model.exportRun()->exportResult();
    const QString final = dest.path + "/" + ExportFixture::name() + "/";
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.files, 2);
    EXPECT_EQ(r.dest, final);
    for (const char* file : {"MANIFEST.csv", "MANIFEST-META.csv", "README.txt"})
        EXPECT_TRUE(QFileInfo::exists(final + file)) << file;
    // Success removes both things a later continuation would need, the staged copy here and the
    // stored record next.
    EXPECT_FALSE(QFileInfo::exists(root()));
    EXPECT_EQ(State::get("pausedExport"), "");
    EXPECT_EQ(State::get("lastExportRoot"), final);
    EXPECT_EQ(State::get("lastExportCount"), "2");
    EXPECT_EQ(State::get("lastExportOk"), "1");
    EXPECT_EQ(State::get("lastExportEngineErrors"), "0");

    const QList<HistoryEvent> history = History::read();
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.last().type, "export");
    EXPECT_EQ(history.last().a, "2");
    EXPECT_EQ(history.last().c, final);
    EXPECT_EQ(history.last().d, QString("Lucru")); // the account folder found in the export
    const QString exportsLog = QString::fromUtf8(readFile(Paths::exports()));
    // The tab closes the id, so a longer id that merely begins the same way does not match.
    EXPECT_TRUE(exportsLog.contains(fid("work/Inbox") + "\t")) << exportsLog.toStdString();
    EXPECT_EQ(model.exports()->lastExport().root, final);
}

TEST_F(FinalizeExportTest, AFinishedEarlyExportIsRecordedAsIncomplete) {
    QDir().mkpath(dest.path);
    Model model;
    // Both messages are staged and can be copied. The code passed here is alone responsible for
    // the export being judged incomplete.
    model.exportRun()->finalizeExport(record, dest, Exporter::finishedEarly);
    ASSERT_TRUE(waitFor(model, Step::exportDone));
    EXPECT_FALSE(model.exportRun()->exportResult().ok);
    EXPECT_TRUE(model.exportRun()->exportResult().partial);
    EXPECT_EQ(State::get("lastExportOk"), "0");
    // The early end itself counts as one engine error; the same staged messages finished with code
    // 0 record none.
    EXPECT_EQ(State::get("lastExportEngineErrors"), "1");
    EXPECT_EQ(History::read().last().type, "exportBad");
}

TEST_F(FinalizeExportTest, ACopyThatCannotStartPausesAndKeepsTheStagedCopy) {
    // A plain file occupies the path, so the destination folder can neither be used nor created.
    writeFile(dest.path, "a file where the destination folder should be");
    Model model;
    model.exportRun()->finalizeExport(record, dest, 0);
    ASSERT_TRUE(waitFor(model, Step::exportPaused));
    ASSERT_TRUE(model.exportRun()->paused());
    EXPECT_EQ(model.exportRun()->paused()->reason, "copy");
    // The phase is no longer "finalizing": the record now describes a pause.
    EXPECT_FALSE(model.exportRun()->paused()->phase);
    EXPECT_EQ(model.exportRun()->paused()->finalAbort, 0);
    // The stored pause equals the one in memory, so a restarted program can offer the same
    // continuation.
    EXPECT_EQ(PausedExport::fromJson(State::get("pausedExport").toUtf8()),
              model.exportRun()->paused());
    // The summary is written into staging before the copy begins, so it is there even though
    // nothing reached the destination.
    EXPECT_TRUE(QFileInfo::exists(root() + "MANIFEST.csv"));
    EXPECT_EQ(model.exportRun()->exportResult(), ExportResult());
    EXPECT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(History::read().isEmpty());
}

TEST_F(FinalizeExportTest, AHistoryThatCannotBeWrittenIsLoggedAndShown) {
    Paths::ensure();
    const QString elsewhere = testing_support::baseDir() + "/elsewhere.tsv";
    // Two things that can stand in place of the history file. Simply opening a FIFO for writing
    // blocks until someone reads it, so the finishing would hang; a link would send the entry to
    // another file.
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"a FIFO", [] { return ::mkfifo(QFile::encodeName(Paths::history()), 0600) == 0; }},
        {"a link", [&] { return QFile::link(elsewhere, Paths::history()); }},
    };
    // Zero means the copy staged by SetUp is still unused. Finishing removes it, so the next case
    // has to run the engine again. The number also separates the destinations: Dest1, then Dest2.
    int run = 0;
    for (const auto& [name, make] : cases) {
        // Without this the second case could not be made, because creating a link fails where the
        // FIFO still stands.
        QFile::remove(Paths::history());
        ASSERT_TRUE(make()) << name;
        // Each case finishes its own staged copy into a place of its own.
        if (run > 0) ASSERT_EQ(fields(runExport()).value(0), "OK") << name;
        Dest place = dest;
        place.path = dest.path + QString::number(++run);
        QDir().mkpath(place.path);
        PausedExport again = record;
        again.destPath = place.path;
        Model model;
        model.exportRun()->finalizeExport(again, place, 0);
        ASSERT_TRUE(waitFor(model, Step::exportDone)) << name;
        const ExportResult& r = model.exportRun()->exportResult();
        EXPECT_TRUE(r.ok) << name;
        // The copy itself succeeded, so the export stays ok and is recorded as the last one. The
        // lost history entry is only flagged beside it.
        EXPECT_TRUE(r.notInHistory) << name;
        EXPECT_EQ(State::get("lastExportRoot"), r.dest) << name;
        EXPECT_TRUE(QString::fromUtf8(readFile(Paths::appLog()))
                        .contains("Istoricul nu a putut fi scris: export " + r.dest))
            << name;
        EXPECT_FALSE(QFileInfo::exists(elsewhere)) << name << ": never written through the link";
    }
}
