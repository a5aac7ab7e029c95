/*
 * Checks what recoverPausedExport() makes of the export record left by the last run. A record with
 * a phase was cut off: its files are counted off the main thread, it is saved as paused with a
 * reason, and a dry reconciliation is logged. A record without a phase is shown as it is, and one
 * whose folder is gone is dropped. Tests build the staging folder and the record first, then start
 * a new Model; a fake reconciler notes how it was called.
 */
#include "export/Reconcile.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>

namespace {

// Records what it was asked and reports fixed counts.
class FakeReconciler final : public Reconcile::Reconciler {
public:
    // May be called off the main thread, so the list is filled under the mutex. The count of 7
    // turns up in the log as "chei=7", which proves that the log prints this very report; dryRun
    // is handed back so the log can show it too.
    Reconcile::Report run(const QString& root, bool byCat, bool dryRun) override {
        std::lock_guard lock(mutex);
        calls.append({root, byCat, dryRun});
        Reconcile::Report report;
        report.keys = 7;
        report.dryRun = dryRun;
        return report;
    }
    struct Call {
        QString root;
        bool byCat;
        bool dryRun;
    };
    // Public because the tests lock it themselves before they read or clear `calls`.
    std::mutex mutex;
    QList<Call> calls;
};

class StartupRecoveryTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        reconciler_ = std::make_shared<FakeReconciler>();
        // The fixture keeps its own shared pointer, so a test can still read the calls after
        // handing the fake over.
        Reconcile::install(reconciler_);
    }
    // Takes the fake out again, so that it does not reach the tests that follow.
    void TearDown() override { Reconcile::install(nullptr); }

    // Makes the folder even for zero files, since a record is loaded only while its folder exists.
    QString staging(int emlFiles) {
        Paths::ensure();
        const QString root = Paths::staging() + "Dovane-Export_2026-03-14_0930";
        for (int i = 0; i < emlFiles; ++i)
            testing_support::writeFile(root + QStringLiteral("/acc/Inbox/%1.eml").arg(i), "m");
        QDir().mkpath(root);
        return root;
    }
    // An empty phase stands for an orderly pause, any other for an export cut off in that phase.
    // byCat is set to true so the tests can see it passed on to the reconciler.
    static void store(const QString& root, int n, std::optional<QString> phase) {
        PausedExport p;
        p.name = QFileInfo(root).fileName();
        p.stagingRoot = root;
        p.byCat = true;
        p.n = n;
        p.phase = std::move(phase);
        p.save();
    }
    static QString log() { return QString::fromUtf8(testing_support::readFile(Paths::appLog())); }
    // Counts how often a code was written, so a test can tell one report from two.
    static int codes(const QString& code) {
        return QString::fromUtf8(testing_support::readFile(Paths::codes())).count(code);
    }
    static void waitFor(const std::function<bool()>& done) {
        testing_support::waitUntil(done, 20000);
    }

    std::shared_ptr<FakeReconciler> reconciler_;
};

// The larger of the recorded and the counted number wins: 120 recorded with 150 files gives 150,
// while 120 with 90 files stays 120. The phase "finalizing" gives the reason "copy"; "running" and
// an unknown phase give "interrupted".
TEST_F(StartupRecoveryTest, ARecordLeftInAPhaseBecomesPaused) {
    const struct {
        const char* phase;
        int n;
        int files;
        const char* reason;
        int expectedN;
    } cases[] = {
        {"finalizing", 120, 150, "copy", 150},
        {"running", 120, 90, "interrupted", 120},
        {"anything", 0, 3, "interrupted", 3},
    };
    for (const auto& c : cases) {
        // Empties the base folder, logs and codes included, so the counts below belong to this
        // case alone.
        testing_support::clearBase();
        const QString root = staging(c.files);
        store(root, c.n, QString::fromLatin1(c.phase));
        {
            // The fake lives through the whole loop, so its calls have to be cleared for each
            // case.
            std::lock_guard lock(reconciler_->mutex);
            reconciler_->calls.clear();
        }

        Model model;
        model.exportRun()->recoverPausedExport();
        EXPECT_FALSE(model.exportRun()->paused().has_value())
            << "counted off the main thread first";
        waitFor([&] { return model.exportRun()->paused().has_value(); });

        ASSERT_TRUE(model.exportRun()->paused().has_value()) << c.phase;
        EXPECT_EQ(model.exportRun()->paused()->reason, QString::fromLatin1(c.reason));
        // Without a phase the record now counts as an orderly pause, so the next start will not
        // recover it again.
        EXPECT_FALSE(model.exportRun()->paused()->phase.has_value());
        EXPECT_EQ(model.exportRun()->paused()->n, c.expectedN);
        EXPECT_EQ(PausedExport::load(), model.exportRun()->paused()) << "saved as recovered";
        EXPECT_TRUE(
            log().contains(QStringLiteral("export: găsit întrerupt la pornire (faza «%1») · "
                                          "%2 fișiere în copia temporară → pus în pauză")
                               .arg(c.phase)
                               .arg(c.expectedN)));
        EXPECT_EQ(codes("DV-312"), 1);
        // The report is logged after the pause is shown, so wait for it before looking at the
        // fake's calls.
        waitFor([] { return log().contains("reconciliere (raport la pornire)"); });
        EXPECT_TRUE(log().contains("reconciliere (raport la pornire): chei=7 valide=0"));
        EXPECT_TRUE(log().contains("(doar raport)"));
        std::lock_guard lock(reconciler_->mutex);
        ASSERT_EQ(reconciler_->calls.size(), 1);
        EXPECT_EQ(reconciler_->calls[0].root, root);
        EXPECT_TRUE(reconciler_->calls[0].byCat);
        // Start-up must ask for a dry run, which changes no files.
        EXPECT_TRUE(reconciler_->calls[0].dryRun);
    }
}

TEST_F(StartupRecoveryTest, AQuitDuringAnExportIsTheReasonGivenAtTheNextStart) {
    const struct {
        const char* phase;
        const char* reason; // what the pause takes on, as after any stop in that phase
    } cases[] = {{"running", "interrupted"}, {"finalizing", "copy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        testing_support::clearBase();
        const QString root = staging(4);
        store(root, 4, QString::fromLatin1(c.phase));
        {
            // The user quits while the export is under way.
            Model quitting;
            // Quitting marks the saved record but leaves its phase, so the next start still treats
            // the export as cut off. The block ends this model before the next one loads the
            // record.
            quitting.cancelAll();
            const auto noted = PausedExport::load();
            ASSERT_TRUE(noted.has_value());
            EXPECT_TRUE(noted->quit);
            EXPECT_EQ(noted->phase, QString::fromLatin1(c.phase)) << "still under way";
        }
        Model model;
        model.exportRun()->recoverPausedExport();
        waitFor([&] { return model.exportRun()->paused().has_value(); });
        ASSERT_TRUE(model.exportRun()->paused().has_value());
        // The mark survives the recovery next to the usual reason, and it decides the line written
        // to the log.
        EXPECT_TRUE(model.exportRun()->paused()->quit);
        EXPECT_EQ(model.exportRun()->paused()->reason, QString::fromLatin1(c.reason));
        EXPECT_EQ(PausedExport::load(), model.exportRun()->paused());
        EXPECT_TRUE(log().contains("export: oprit la ieșirea din aplicație"));
    }
}

TEST_F(StartupRecoveryTest, AnOrderlyPausedRecordIsShownUnchanged) {
    const QString root = staging(5);
    // The record says 2 while the folder holds 5 files: the unchanged 2 below shows that nothing
    // was counted.
    store(root, 2, std::nullopt);
    const QString stored = State::get("pausedExport");
    Model model;
    model.exportRun()->recoverPausedExport();
    // No wait is needed here, since a record without a phase is shown within the call.
    ASSERT_TRUE(model.exportRun()->paused().has_value());
    EXPECT_EQ(model.exportRun()->paused()->n, 2);
    EXPECT_FALSE(model.exportRun()->paused()->reason.has_value());
    EXPECT_EQ(State::get("pausedExport"), stored);
    EXPECT_FALSE(log().contains("găsit întrerupt"));
    EXPECT_EQ(codes("DV-312"), 0);
    std::lock_guard lock(reconciler_->mutex);
    EXPECT_TRUE(reconciler_->calls.isEmpty());
}

TEST_F(StartupRecoveryTest, ARecordWhoseStagingFolderIsGoneIsNotLoaded) {
    const QString root = staging(1);
    store(root, 1, QStringLiteral("running"));
    // The record itself is still stored and names a phase; the missing folder alone makes it void.
    QDir(root).removeRecursively();
    Model model;
    model.exportRun()->recoverPausedExport();
    EXPECT_FALSE(model.exportRun()->paused().has_value());
    EXPECT_EQ(codes("DV-312"), 0);
}

} // namespace
