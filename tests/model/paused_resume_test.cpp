// A paused export carried on, finished as it is, or given up, with the real stand-in engine
// saving into staging and the staging folder reconciled before each of them.
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/ErrCode.h"
#include "foundation/History.h"
#include "model/OutlookWait.h"
#include "platform/AppLauncherDouble.h"
#include "tests/model/ExportRunFixture.h"
#include "tests/model/ExportedOnce.h"

#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace {

// Sleeps of the wait for a starting client return at once.
class NoSleep final : public OutlookWait::Sleeper {
public:
    // The object registers itself for as long as it lives, so holding one as a fixture member is
    // enough; the destructor clears the pointer before the object is gone.
    NoSleep() { OutlookWait::SleeperSeam::set(this); }
    ~NoSleep() override { OutlookWait::SleeperSeam::set(nullptr); }
    void sleep(double) override {}
};

// Most tests here begin with crashedRun and then press one of the three ways on: resume, finish or
// discard. The launcher and the sleeper are replaced for the whole test, so no real client is
// started and no wait takes real time.
class PausedResume : public ExportRun {
protected:
    // A run whose engine died half-way through its second message, the registry line of the
    // first one not ended: paused with reason "error" and one message staged.
    void crashedRun(Model& model) {
        faults("export\tcrash-after\t1\nexport\ttorn-registry\t1\n");
        choose(model);
        start(model);
        ASSERT_TRUE(settle(model));
        // Cleared once the run has settled, so that the engine of a continuation does not meet the
        // same faults.
        qunsetenv("DOVANE_FAULTS");
        ASSERT_EQ(model.step(), Step::exportPaused);
        ASSERT_TRUE(model.exportRun()->paused().has_value());
        ASSERT_EQ(model.exportRun()->paused()->reason, "error");
        ASSERT_EQ(model.exportRun()->paused()->n, 1);
        // Without the crash's own text, any error seen later comes from the step under test.
        model.setErrorText(std::nullopt);
    }
    // Keeps the event loop running while it waits, since the model's progress depends on it, and
    // gives false after 30 seconds.
    static bool reaches(Model& model, Step step) {
        return QTest::qWaitFor([&] { return model.step() == step; }, 30000);
    }
    static QString log() { return QString::fromUtf8(testing_support::readFile(Paths::appLog())); }
    // Counts how often a code stands in the codes file, so a test can tell a code noted twice from
    // one noted once.
    static int noted(const QString& code) {
        return int(QString::fromUtf8(testing_support::readFile(Paths::codes())).count(code));
    }

    platform::AppLauncherDouble launcher;
    NoSleep noSleep;
};

// The crash left one of three messages staged, with its registry line torn. Reconciling adopts
// that message, so the engine has two left to save, and the destination must hold three messages
// with no copy of the adopted one.
TEST_F(PausedResume, ResumeReconcilesThenSavesWhatIsMissingOnce) {
    Model model;
    crashedRun(model);
    model.exportRun()->resumeExport();
    model.exportRun()->resumeExport(); // a second press while the first is prepared does nothing
    EXPECT_TRUE(model.exportRun()->resuming());
    ASSERT_TRUE(reaches(model, Step::exportDone)) << model.errorText().value_or("").toStdString();
    EXPECT_FALSE(model.exportRun()->resuming());
    // A single line shows that the second press did not start another reconciliation.
    EXPECT_EQ(log().count("reconciliere (reluare): "), 1);
    EXPECT_EQ(noted(ErrCode::reconciled), 1); // the message no registry line claimed was adopted
    EXPECT_EQ(model.exportRun()->exportResult().files, 3);
    EXPECT_EQ(model.exportRun()->exportResult().abortCode, 0);
    EXPECT_TRUE(model.exportRun()->exportResult().ok);
    EXPECT_TRUE(exported_once::eachOnce(fx::root(), model.exportRun()->exportResult().dest, 3))
        << exported_once::copies(fx::root(), model.exportRun()->exportResult().dest).size();
    EXPECT_FALSE(PausedExport::load().has_value());
}

// Whichever of resuming and finishing comes first holds the staging folder until it ends, and the
// other calls return without effect. Otherwise two workers could change the same files at once.
TEST_F(PausedResume, OneStagingFolderNeverHasTwoWorkers) {
    {
        Model model;
        crashedRun(model);
        model.exportRun()->resumeExport();
        // While the continuation is prepared, finishing or giving up does nothing.
        model.exportRun()->finishPausedExport();
        model.exportRun()->discardPausedExport();
        // Still paused, so the call to give up was ignored.
        EXPECT_TRUE(model.exportRun()->paused().has_value());
        ASSERT_TRUE(reaches(model, Step::exportDone))
            << model.errorText().value_or("").toStdString();
        // The log has no line from finishing, and the result is that of a full run: abort code 0
        // and 3 files.
        EXPECT_EQ(log().count("reconciliere (terminare): "), 0);
        EXPECT_EQ(model.exportRun()->exportResult().abortCode, 0);
        EXPECT_EQ(model.exportRun()->exportResult().files, 3);
    }
    {
        Model model;
        crashedRun(model);
        model.exportRun()->finishPausedExport();
        // While finishing reconciles, a continuation or giving up does nothing.
        model.exportRun()->resumeExport();
        model.exportRun()->discardPausedExport();
        ASSERT_TRUE(reaches(model, Step::exportDone))
            << model.errorText().value_or("").toStdString();
        EXPECT_EQ(log().count("reconciliere (reluare): "), 1); // the first block's only
        // This code shows that finishing ended the run; a continuation would have given 0, as in
        // the first block.
        EXPECT_EQ(model.exportRun()->exportResult().abortCode, Exporter::finishedEarly);
    }
}

// A pause with reason "copy" comes after the engine has saved the messages. Just the copying is
// left, so the resume must work with no client running.
TEST_F(PausedResume, ACopyPauseResumesWithoutTheEngine) {
    // The delay keeps the engine busy long enough for the destination to be replaced before
    // copying starts.
    faults("export\tdelay\t1000\n");
    Model model;
    choose(model);
    start(model);
    engineStarted();
    // The destination turns into a file while the engine saves: the copy cannot start.
    QDir(dest_.path).removeRecursively();
    // The path ends with a slash; without it the file takes the very name the folder had.
    testing_support::writeFile(dest_.path.chopped(1), "a file where the destination should be");
    ASSERT_TRUE(reaches(model, Step::exportPaused));
    ASSERT_EQ(model.exportRun()->paused()->reason, "copy");
    qunsetenv("DOVANE_FAULTS");

    // The destination is back; the client is not running and cannot be started.
    QFile::remove(dest_.path.chopped(1));
    QDir().mkpath(dest_.path);
    clientFacts(false);
    PausedExport p = *model.exportRun()->paused();
    // Set by hand to see that it is carried through: the result must report this early end
    // although all 3 messages are copied.
    p.finalAbort = Exporter::finishedEarly;
    p.n = 0; // recounted from the staging folder
    model.exportRun()->setPaused(p);
    model.setErrorText(QString("old"));
    model.exportRun()->resumeExport();
    // The old text goes at once, before the preparation has ended.
    EXPECT_FALSE(model.errorText().has_value());
    EXPECT_TRUE(model.exportRun()->resuming());
    ASSERT_TRUE(reaches(model, Step::exportDone)) << model.errorText().value_or("").toStdString();
    // The client is down, yet nothing tried to start it and the code for a failed start was not
    // noted.
    EXPECT_TRUE(launcher.opened().isEmpty());
    EXPECT_EQ(noted("DV-102"), 0);
    EXPECT_EQ(log().count("reconciliere (reluare copiere): "), 1);
    EXPECT_TRUE(log().contains("pentru 3 mesaje"));
    EXPECT_EQ(model.exportRun()->exportResult().files, 3);
    EXPECT_EQ(model.exportRun()->exportResult().abortCode, Exporter::finishedEarly);
    EXPECT_TRUE(model.exportRun()->exportResult().partial);
}

// One message is staged while the pause claims 7, and the log line must speak of 1.
TEST_F(PausedResume, FinishNowPassesTheEarlyEndAndTheStagedCount) {
    Model model;
    crashedRun(model);
    PausedExport p = *model.exportRun()->paused();
    p.n = 7; // more than is staged: the staging folder's count wins
    model.exportRun()->setPaused(p);
    model.exportRun()->finishPausedExport();
    // These values are checked before the event loop runs again, so finishing must show the
    // exporting step and its first phase straight away. It does not count as resuming.
    EXPECT_EQ(model.step(), Step::exporting);
    EXPECT_EQ(model.phaseText(), "Check 1: the exported files…");
    EXPECT_EQ(model.progress(), std::optional<double>(0.0));
    EXPECT_FALSE(model.exportRun()->resuming());
    ASSERT_TRUE(reaches(model, Step::exportDone)) << model.errorText().value_or("").toStdString();
    EXPECT_EQ(log().count("reconciliere (terminare): "), 1);
    EXPECT_TRUE(log().contains("pentru 1 mesaje"));
    EXPECT_EQ(noted(ErrCode::reconciled), 1);
    EXPECT_EQ(model.exportRun()->exportResult().abortCode, Exporter::finishedEarly);
    EXPECT_EQ(model.exportRun()->exportResult().files, 1);
    // One message of three with an early end is not a good result, and the history records it as
    // such.
    EXPECT_FALSE(model.exportRun()->exportResult().ok);
    EXPECT_EQ(History::read().last().type, "exportBad");
}

TEST_F(PausedResume, GivingUpRemovesStagingAndQuarantine) {
    Model model;
    crashedRun(model);
    const QString root = model.exportRun()->paused()->stagingRoot;
    // The quarantine is a sibling of the staging folder, not a part of it: ".../Dovane-Export_a/"
    // gives ".../Dovane-Export_a.quarantine.noindex/". Removing the staging folder alone would
    // leave it behind, so the test makes one by hand.
    const QString quarantine = root.chopped(1) + ".quarantine.noindex/";
    QDir().mkpath(quarantine + "Lucru");
    model.exportRun()->discardPausedExport();
    // The step, the pause and the stored setting change within the call; the two folders are
    // waited for.
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_FALSE(model.exportRun()->paused().has_value());
    EXPECT_FALSE(model.exportRun()->resuming());
    EXPECT_EQ(State::get("pausedExport"), "");
    EXPECT_TRUE(gone(root));
    EXPECT_TRUE(gone(quarantine));
    // Giving up leaves no entry in the history.
    EXPECT_TRUE(History::read().isEmpty());
    model.exportRun()->discardPausedExport(); // nothing paused: nothing happens
    EXPECT_EQ(model.step(), Step::home);
}

TEST_F(PausedResume, ASaveLimitPauseWaitsForARestartedClient) {
    Model model;
    crashedRun(model);
    PausedExport p = *model.exportRun()->paused();
    // A pause without a reason is the save-limit kind, which asks for a restarted client. With
    // reason "error" the same running client is accepted, as the earlier tests show.
    p.reason.reset();
    // The client runs since 1'700'000'000; the last launch given here is not refused.
    for (const double stored :
         {1'700'000'000.0, 1'699'999'998.1, 1'700'000'001.9, 1'699'999'998.0}) {
        p.outlookLaunch = stored;
        model.exportRun()->setPaused(p);
        model.exportRun()->resumeExport();
        if (stored != 1'699'999'998.0) {
            EXPECT_FALSE(model.exportRun()->resuming()) << stored;
            EXPECT_EQ(model.errorText(),
                      QString("Outlook has not been restarted yet. Quit it (Ctrl+Q) "
                              "and press “Continue the export” again."));
            EXPECT_EQ(model.step(), Step::exportPaused);
            // A refusal leaves the pause untouched, so the button can be pressed again.
            EXPECT_EQ(model.exportRun()->paused(), p);
        }
    }
    EXPECT_TRUE(model.exportRun()->resuming());
    EXPECT_FALSE(model.errorText().has_value());
    ASSERT_TRUE(reaches(model, Step::exportDone)) << model.errorText().value_or("").toStdString();
    // The three refused presses never got as far as reconciling.
    EXPECT_EQ(log().count("reconciliere (reluare): "), 1);
}

TEST_F(PausedResume, AClientThatIsNotRunningIsStartedOrTheResumeFails) {
    Model model;
    crashedRun(model);
    PausedExport p = *model.exportRun()->paused();
    p.reason.reset(); // a save-limit pause: a client that is not running counts as restarted
    model.exportRun()->setPaused(p);
    clientFacts(false); // and it is not installed

    model.exportRun()->resumeExport();
    // The failure is reported later through the event loop, so the end of resuming is the sign to
    // wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.exportRun()->resuming(); }));
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_EQ(model.errorText()->toStdString(),
              "Outlook is not running and could not be started. (error code: DV-102)");
    EXPECT_EQ(noted("DV-102"), 1);
    // The failed start costs nothing: the same pause is kept, and the second half of the test
    // resumes from it.
    EXPECT_EQ(model.exportRun()->paused(), p);
    EXPECT_EQ(model.step(), Step::exportPaused);

    platform::MailClientFacts installed;
    installed.running = false;
    installed.location = "/opt/mail-client";
    testing_support::writeFile(fx::root() + u'/' + platform::MailClientFacts::fileName(),
                               installed.serialize());
    // Opening the client makes it count as running, as a real start would. Without this the second
    // resume would end like the first.
    launcher.onOpen = [](const QString&) { clientFacts(true); };
    model.exportRun()->resumeExport();
    EXPECT_FALSE(model.errorText().has_value());
    ASSERT_TRUE(reaches(model, Step::exportDone)) << model.errorText().value_or("").toStdString();
    EXPECT_EQ(launcher.opened(), QStringList{"/opt/mail-client"});
    EXPECT_EQ(model.exportRun()->exportResult().files, 3);
}

TEST_F(PausedResume, OnlyRepairsOfTheRegistryNoteTheCode) {
    Model model;
    crashedRun(model);
    const PausedExport crashed = *model.exportRun()->paused();
    // A count of 0 would be a valid answer, so -1 stands for "not called yet".
    int staged = -1;
    model.exportRun()->reconcileThen(crashed, "probă", [&](int n) { staged = n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return staged >= 0; }));
    EXPECT_EQ(staged, 1);
    // The first pass adopts the message with the torn registry line, which is a repair and notes
    // the code. The second pass below must leave this count at 1.
    EXPECT_EQ(noted(ErrCode::reconciled), 1);
    EXPECT_TRUE(log().contains("adoptate=1")) << log().toStdString();

    // Now in agreement; a stray partial file alone is removed without the code.
    testing_support::writeFile(crashed.stagingRoot + "Lucru/Inbox/99.eml.part", "Subject: x");
    staged = -1;
    model.exportRun()->reconcileThen(crashed, "probă", [&](int n) { staged = n; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return staged >= 0; }));
    EXPECT_EQ(staged, 1);
    EXPECT_EQ(noted(ErrCode::reconciled), 1);
    EXPECT_FALSE(QFileInfo::exists(crashed.stagingRoot + "Lucru/Inbox/99.eml.part"));

    // A pause given up while its folder is reconciled runs nothing afterwards.
    bool ran = false;
    model.exportRun()->reconcileThen(crashed, "probă", [&](int) { ran = true; });
    // Called before the event loop runs again, so the callback cannot have been delivered yet.
    model.exportRun()->clearPaused();
    EXPECT_EQ(log().count("reconciliere (probă)"), 2);
    // The third log line shows that the reconciliation itself still ran to its end. The events are
    // then processed once more to give a pending callback its chance before the flag is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log().count("reconciliere (probă)") == 3; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST_F(PausedResume, ASideFileThatCannotBeReadStopsTheContinuationAndIsNamed) {
    // The target of the link in one of the cases. Its text is compared at the end, to show that
    // nothing wrote through the link or removed what it points to.
    const QString elsewhere = testing_support::baseDir() + "/elsewhere.tsv";
    testing_support::writeFile(elsewhere, "not the engine's\n");
    // Opening a pipe for reading normally blocks until something writes to it, so code that treats
    // it as an ordinary file would hang here.
    const auto fifo = [](const QString& path) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    // Covers four side files, three ways to make one unreadable (a pipe, a link, a folder) and
    // both ways on, since finishing and resuming must stop alike.
    const struct {
        QString file;
        std::function<bool(const QString&)> spoil;
        bool finishNow;
    } cases[] = {
        {Reconcile::namesFile, fifo, false},
        {Reconcile::engineMetaFile, [&](const QString& p) { return QFile::link(elsewhere, p); },
         true},
        {Reconcile::regFile, fifo, true},
        {Reconcile::doneNamesFile, [](const QString& p) { return QDir().mkdir(p); }, false},
    };
    for (const auto& c : cases) {
        const std::string what = c.file.toStdString();
        Model model;
        crashedRun(model);
        const QString root = model.exportRun()->paused()->stagingRoot;
        // The name has to be free first: making a pipe, a link or a folder fails where something
        // already exists.
        QFile::remove(root + c.file);
        ASSERT_TRUE(c.spoil(root + c.file)) << what;
        if (c.finishNow)
            model.exportRun()->finishPausedExport();
        else
            model.exportRun()->resumeExport();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return model.errorText() || model.step() == Step::exportDone; }, 30000))
            << what;
        ASSERT_TRUE(model.errorText().has_value()) << what;
        EXPECT_TRUE(model.errorText()->contains(c.file)) << what;
        EXPECT_TRUE(model.errorText()->contains(ErrCode::exportFailure("exp.pause.sideFile")))
            << what;
        EXPECT_TRUE(
            log().contains("export: fișierul " + c.file + " din copia temporară nu se poate citi"))
            << what;
        EXPECT_EQ(model.step(), Step::exportPaused) << what;
        EXPECT_FALSE(model.exportRun()->resuming()) << what;
        // The pause still points to the same folder, which keeps its one message, so nothing saved
        // so far is lost by the stop.
        EXPECT_EQ(model.exportRun()->paused()->stagingRoot, root) << what;
        EXPECT_EQ(State::get("lastExportRoot"), "") << what << ": nothing was recorded";
        EXPECT_EQ(Exporter::listEml(root).size(), 1) << what << ": nothing was moved aside";
        // The way out the text names: giving up removes the temporary copy.
        model.exportRun()->discardPausedExport();
        EXPECT_FALSE(model.exportRun()->paused().has_value()) << what;
        // Giving up must also cope with the pipe, link or folder lying in the copy. It clears the
        // way for the next case too, which starts with a crashed run of its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(root); })) << what;
        EXPECT_EQ(testing_support::readFile(elsewhere), "not the engine's\n") << what;
    }
}

} // namespace
