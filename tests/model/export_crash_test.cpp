// The program killed (SIGKILL) in the middle of an export through the real stand-in engine,
// then started again: start-up stops the orphaned engine and makes the export a paused one, the
// resume reconciles the staging folder and saves the rest, and the finished export holds every
// message exactly once.
#include "engine/ProcLife.h"
#include "engine/RunLock.h"
#include "export/PausedExport.h"
#include "foundation/ErrCode.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/FinishExport.h"
#include "platform/MailClientFacts.h"
#include "platform/Subreaper.h"
#include "standin/Mailbox.h"
#include "tests/model/ExportOutcome.h"
#include "tests/model/ExportedOnce.h"
#include "tests/standin/MailboxFixture.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <functional>
#include <random>

#include <sys/wait.h>

namespace fx = mailbox_fixture;

namespace {

constexpr int kMessages = 12;
constexpr int kBeforeKill = 5; // whole messages staged when the program is killed

QString crashProgram() {
    return testing_support::buildDir() + QStringLiteral("/tests/model/model_export_crash_program");
}

class ExportCrash : public HomeTest {
protected:
    // The engine left behind by the killed program is adopted here, so the test can reap it.
    static void SetUpTestSuite() { ASSERT_TRUE(platform::becomeSubreaper()); }

    void SetUp() override {
        HomeTest::SetUp();
        fx::account("work", "Lucru", "exchange");
        const QDateTime first(QDate(2023, 4, 10), QTime(9, 0));
        for (int i = 0; i < kMessages; ++i)
            fx::message("work", "", QString("m%1.M.h:2,S").arg(i, 2, 10, QChar('0')),
                        first.addDays(i));
        platform::MailClientFacts facts;
        facts.launchedAt = 1'700'000'000;
        testing_support::writeFile(fx::root() + u'/' + platform::MailClientFacts::fileName(),
                                   facts.serialize());
    }

    // An engine still named by run.lock after a failed test would wait for good.
    void TearDown() override {
        const auto lock = RunLock::fields(Paths::runLock());
        const auto pid = lock && !lock->isEmpty() ? RunLock::pid(lock->first()) : std::nullopt;
        // Only this test's engine: its command line names this test's support folder.
        const auto command = pid ? ProcLife::command(*pid) : std::nullopt;
        if (command && command->contains(testing_support::baseDir()) && ProcLife::alive(*pid)) {
            ::kill(pid_t(*pid), SIGKILL);
            ::waitpid(pid_t(*pid), nullptr, 0);
        }
    }

    static QProcessEnvironment environment(const QByteArray& faults) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DOVANE_HOME", testing_support::baseDir());
        env.insert("DOVANE_MAILBOX", fx::root());
        env.insert("HOME", testing_support::baseDir() + "/realhome");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "DOVANE_FAULTS",
                                 "DOVANE_EXPORT", "DOVANE_NOTIFY_LOG"})
            env.remove(name);
        if (!faults.isEmpty()) env.insert("DOVANE_FAULTS", QString::fromUtf8(faults));
        // The C library's fatal messages (a corrupted heap) go to the program's standard error,
        // not to a terminal, so a failure shows them.
        env.insert("LIBC_FATAL_STDERR_", "1");
        return env;
    }
    // The end of what the program wrote to its standard error, for failure messages.
    static std::string errorsOf(QProcess& p) {
        constexpr qsizetype kShown = 4000;
        const QByteArray errors = p.readAllStandardError();
        return errors.isEmpty() ? std::string()
                                : "\nstandard error:\n" + errors.right(kShown).toStdString();
    }
    static bool until(const std::function<bool()>& done, int ms = 60000) {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(20);
        }
        return true;
    }
    static QStringList filesEnding(const QString& root, const QString& suffix) {
        QStringList out;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(suffix)) out.append(path);
        }
        return out;
    }
    static QString text(const QString& path) {
        return QString::fromUtf8(testing_support::readFile(path));
    }
};

TEST_F(ExportCrash, AKilledProgramRecoversResumesAndFinishesEveryMessageOnce) {
    // First run: the engine stops for good half-way through message 6, the registry line of
    // message 5 not yet ended; then the program is killed.
    QProcess first;
    first.setProcessEnvironment(environment("export\thang-after\t5\nexport\ttorn-registry\t1\n"));
    first.start(crashProgram(), {"start"});
    ASSERT_TRUE(first.waitForStarted(20000));
    ASSERT_TRUE(until([&] {
        first.waitForReadyRead(20);
        return first.canReadLine() || first.state() == QProcess::NotRunning;
    }));
    const QString started = QString::fromUtf8(first.readLine()).trimmed();
    ASSERT_TRUE(started.startsWith("started ")) << started.toStdString();
    const QString root = started.mid(8);
    ASSERT_TRUE(until([&] {
        return filesEnding(root, ".eml").size() == kBeforeKill &&
               filesEnding(root, ".eml.part").size() == 1;
    })) << filesEnding(root, ".eml").size();
    const auto lock = RunLock::fields(Paths::runLock());
    ASSERT_TRUE(lock && !lock->isEmpty());
    const auto engine = RunLock::pid(lock->first());
    ASSERT_TRUE(engine.has_value());
    ASSERT_TRUE(ProcLife::alive(*engine));

    ::kill(pid_t(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    const auto record = PausedExport::load();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->phase, "running");
    EXPECT_EQ(record->stagingRoot, root);
    // Its parent gone, the engine is our child now (so its pid stays its own until reaped here);
    // start-up is what must stop it.
    ASSERT_TRUE(ProcLife::alive(*engine));

    // Second run: start-up recovery, then the resume.
    QProcess second;
    second.setProcessEnvironment(environment({}));
    second.start(crashProgram(), {"recover"});
    ASSERT_TRUE(second.waitForStarted(20000));
    const bool ended = second.waitForFinished(180000);
    if (!ended) second.kill();
    pid_t reaped = 0;
    until([&] { return (reaped = ::waitpid(pid_t(*engine), nullptr, WNOHANG)) != 0; }, 10000);
    if (reaped == 0) { // start-up did not stop it
        ::kill(pid_t(*engine), SIGKILL);
        ::waitpid(pid_t(*engine), nullptr, 0);
    }
    ASSERT_TRUE(ended) << errorsOf(second);
    EXPECT_EQ(reaped, pid_t(*engine));
    const QStringList said =
        QString::fromUtf8(second.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const std::string errors = errorsOf(second);
    ASSERT_EQ(said.size(), 2) << said.join(" | ").toStdString() << errors;
    EXPECT_EQ(said[0], QString("paused interrupted %1").arg(kBeforeKill));
    ASSERT_TRUE(said[1].startsWith("done ")) << said[1].toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << errors;
    EXPECT_EQ(second.exitCode(), 0) << errors;
    const QString done = said[1].section(' ', 1, -2);
    EXPECT_EQ(said[1].section(' ', -1), QString::number(kMessages));

    const QString log = text(Paths::appLog());
    const QString codes = text(Paths::codes());
    EXPECT_TRUE(log.contains("motor orfan: oprit"));
    EXPECT_TRUE(log.contains("export: găsit întrerupt la pornire (faza «running») · 5 fișiere"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("reconciliere (raport la pornire): "));
    const qsizetype resumeLine = log.indexOf("reconciliere (reluare): ");
    ASSERT_GE(resumeLine, 0);
    EXPECT_TRUE(
        log.mid(resumeLine, log.indexOf('\n', resumeLine) - resumeLine).contains("adoptate=1"));
    EXPECT_GT(log.indexOf("export: reluat"), resumeLine);
    EXPECT_TRUE(codes.contains(ErrCode::orphanEngine));
    EXPECT_TRUE(codes.contains(ErrCode::exportInterrupted));
    EXPECT_EQ(codes.count(ErrCode::reconciled), 1);

    EXPECT_TRUE(exported_once::eachOnce(fx::root(), done, kMessages))
        << exported_once::copies(fx::root(), done).values().size();
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(State::get("pausedExport"), "");
}

// The whole export, stopped at every moment of its start and its finishing and at random moments
// of the engine's work, then started again and continued: it must end as the same run never
// stopped ends.
class ExportStopAnywhere : public ExportCrash {
protected:
    static std::string text(const QStringList& lines) { return lines.join('\n').toStdString(); }

    void SetUp() override {
        ExportCrash::SetUp();
        const QDateTime first(QDate(2024, 2, 1), QTime(8, 0));
        for (int i = 0; i < 6; ++i)
            fx::message("work", ".Projects", QString("p%1.M.h:2,").arg(i), first.addDays(i));
        // Damaged messages, as real mailboxes hold a few: they stay in the export, judged
        // invalid.
        testing_support::writeFile(fx::message("work", "", "d1.M.h:2,", first),
                                   "X-Junk: 1\r\n\r\nno known header\r\n");
        testing_support::writeFile(fx::message("work", ".Projects", "d2.M.h:2,", first),
                                   QByteArray("From: a@example.org\r\nSubject: nul\r\n\r\nbody") +
                                       QByteArray(3, '\0'));
        Mailbox box(fx::root());
        int n = 0;
        for (const Mailbox::Folder& f : box.folders())
            for (const QString& id : box.messagesIn(f.id))
                if (n++ % 2 == 0) box.addCategory(id, "Proiect");
        ASSERT_TRUE(box.save());
    }

    static QString dest() { return testing_support::baseDir() + "/Dest/"; }

    // Everything of the program's but the mailbox goes, as on a fresh machine.
    static void reset() {
        QDir(Paths::support()).removeRecursively();
        QDir(dest()).removeRecursively();
        QDir(testing_support::baseDir() + "/realhome").removeRecursively();
    }

    struct Said {
        QStringList lines;
        QProcess::ExitStatus status = QProcess::NormalExit;
        int code = 0;
        std::string errors; // the end of its standard error
    };

    // Runs the program to its end; `meanwhile` acts once it said "started".
    static Said program(const QStringList& args, const QByteArray& faults = {},
                        const std::function<void(QProcess&)>& meanwhile = {}) {
        QProcess p;
        p.setProcessEnvironment(environment(faults));
        p.start(crashProgram(), args);
        Said out;
        if (!p.waitForStarted(20000)) return out;
        if (meanwhile) {
            until([&] {
                p.waitForReadyRead(20);
                return p.canReadLine() || p.state() == QProcess::NotRunning;
            });
            out.lines.append(QString::fromUtf8(p.readLine()).trimmed());
            meanwhile(p);
        }
        if (!p.waitForFinished(180000)) p.kill(), p.waitForFinished(20000);
        out.lines += QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        out.status = p.exitStatus();
        out.code = p.exitCode();
        out.errors = errorsOf(p);
        return out;
    }

    // Engines left running by a killed program are this test's children now.
    static void reapEngines() {
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }

    // Starts the program again, continues the paused export, and gives what it left. A run
    // stopped before it saved anything was given up, as a fresh run is: the user starts it
    // again.
    static export_outcome::Outcome recovered(const std::string& what, const QStringList& choice) {
        Said again = program({"recover"});
        reapEngines();
        if (again.lines.value(0) == "idle" && State::get("lastExportRoot").isEmpty() &&
            PausedExport::load() == std::nullopt)
            again = program(QStringList{"finish"} + choice);
        EXPECT_EQ(again.code, 0) << what << ": " << again.lines.join(" | ").toStdString()
                                 << (again.status == QProcess::CrashExit ? " (crashed)" : "")
                                 << again.errors;
        const QString last = again.lines.value(again.lines.size() - 1);
        const QString root =
            last.startsWith("done ") ? last.section(' ', 1, -2) : State::get("lastExportRoot");
        EXPECT_TRUE(last.startsWith("done ") || last == "idle")
            << what << ": " << again.lines.join(" | ").toStdString();
        return export_outcome::of(root, dest());
    }

    // The same export never stopped.
    static export_outcome::Outcome uninterrupted(const QStringList& choice) {
        reset();
        const Said run = program(QStringList{"finish"} + choice);
        EXPECT_EQ(run.code, 0) << run.lines.join(" | ").toStdString() << run.errors;
        const QString root = run.lines.value(run.lines.size() - 1).section(' ', 1, -2);
        return export_outcome::of(root, dest());
    }

    static void stoppedAtEveryPoint(const QStringList& choice) {
        const export_outcome::Outcome whole = uninterrupted(choice);
        EXPECT_TRUE(whole.leftover.isEmpty()) << whole.leftover.join(" | ").toStdString();
        EXPECT_GT(whole.files.size(), 3);
        const bool zip = choice.contains("zip");
        QStringList stops;
        for (int point = 0; point <= int(FinishExport::Point::recordCleared); ++point)
            if (zip || point != int(FinishExport::Point::packed))
                stops.append(QString::number(point));
        if (zip) stops.append("zip"); // the archive written whole, before it takes its name
        for (const QString& stop : stops) {
            const std::string what =
                choice.join(' ').toStdString() + " stopped at " + stop.toStdString();
            reset();
            const Said stopped =
                program(QStringList{"finish"} + choice + QStringList{"stop=" + stop});
            EXPECT_EQ(stopped.status, QProcess::CrashExit) << what;
            if (stop == "zip") // the whole archive is left under its temporary name
                EXPECT_EQ(QDir(Paths::staging()).entryList({"*.zip.part.??????"}).size(), 1)
                    << what;
            const export_outcome::Outcome after = recovered(what, choice);
            EXPECT_EQ(text(after.files), text(whole.files)) << what;
            EXPECT_EQ(text(after.records), text(whole.records)) << what;
            EXPECT_TRUE(after.leftover.isEmpty())
                << what << ": " << after.leftover.join(" | ").toStdString();
            // Nothing of the stopped run holds its name: started again, the export takes it.
            EXPECT_FALSE(after.name.contains(QRegularExpression("_2(\\.zip)?$")))
                << what << ": " << after.name.toStdString();
        }
    }
};

TEST_F(ExportStopAnywhere, AFolderExportStoppedAtAnyStepEndsAsIfNeverStopped) {
    stoppedAtEveryPoint({"folder"});
}

TEST_F(ExportStopAnywhere, AZippedExportStoppedAtAnyStepEndsAsIfNeverStopped) {
    stoppedAtEveryPoint({"folder", "zip"});
}

TEST_F(ExportStopAnywhere, ALabelExportStoppedAtAnyStepEndsAsIfNeverStopped) {
    stoppedAtEveryPoint({"label"});
}

TEST_F(ExportStopAnywhere, AnEngineKilledAmidABlockOfWritesEndsAsIfNeverStopped) {
    const QStringList choice{"folder"};
    const export_outcome::Outcome whole = uninterrupted(choice);
    // The engine writes its messages' lines, renames and registry lines by blocks: killed after
    // a block's lines, between its renames, and before its registry lines.
    for (const int at : {0, 1, 9, 19, 20}) {
        const std::string what = "engine killed at block step " + std::to_string(at + 1);
        reset();
        const Said stopped = program(QStringList{"finish"} + choice,
                                     "export\tcrash-in-block\t" + QByteArray::number(at) + '\n');
        // The engine's death stops the export: it is carried on, not done.
        EXPECT_FALSE(stopped.lines.value(stopped.lines.size() - 1).startsWith("done "))
            << what << ": " << stopped.lines.join(" | ").toStdString();
        const export_outcome::Outcome after = recovered(what, choice);
        EXPECT_EQ(text(after.files), text(whole.files)) << what;
        EXPECT_EQ(text(after.records), text(whole.records)) << what;
        EXPECT_TRUE(after.leftover.isEmpty())
            << what << ": " << after.leftover.join(" | ").toStdString();
    }
}

TEST_F(ExportStopAnywhere, KillsAtRandomMomentsOfTheEngineEndAsIfNeverStopped) {
    std::mt19937 random(45);
    for (const QStringList& choice : {QStringList{"folder"}, QStringList{"label"}}) {
        const export_outcome::Outcome whole = uninterrupted(choice);
        for (int round = 0; round < 6; ++round) {
            const int after = std::uniform_int_distribution<int>(0, 1500)(random);
            const int victims = round % 3; // the program, the engine, or both
            const std::string what = choice.join(' ').toStdString() + " killed after " +
                                     std::to_string(after) + " ms, victims " +
                                     std::to_string(victims);
            reset();
            std::optional<qint64> engine;
            program(QStringList{"finish"} + choice, "export\tstep-delay\t40\n", [&](QProcess& p) {
                QThread::msleep(after);
                if (victims != 0) {
                    const auto lock = RunLock::fields(Paths::runLock());
                    engine = lock && !lock->isEmpty() ? RunLock::pid(lock->first()) : std::nullopt;
                    if (engine) ::kill(pid_t(*engine), SIGKILL);
                }
                if (victims != 1) ::kill(pid_t(p.processId()), SIGKILL);
            });
            // Its parent gone, the killed engine is this test's child: reaped here as the
            // system reaps orphans, or its pid would still answer as a running engine.
            if (engine && victims == 2)
                until([&] { return ::waitpid(pid_t(*engine), nullptr, WNOHANG) != 0; }, 10000);
            const export_outcome::Outcome later = recovered(what, choice);
            EXPECT_EQ(text(later.files), text(whole.files)) << what;
            EXPECT_EQ(text(later.records), text(whole.records)) << what;
            EXPECT_TRUE(later.leftover.isEmpty())
                << what << ": " << later.leftover.join(" | ").toStdString();
        }
    }
}

} // namespace
