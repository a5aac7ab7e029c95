#include "engine/Engine.h"
#include "engine/EngineRun.h"
#include "engine/ProcLife.h"
#include "foundation/Paths.h"
#include "platform/Install.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Collects the completions of one run and where they were called.
struct Answers {
    QStringList texts;
    bool offMainThread = false;

    // The returned function keeps a pointer to this object, so an Answers must outlive the run it
    // was given to. Tests therefore wait for the answer before they return.
    Engine::Completion completion() {
        return [this](const QString& answer) {
            texts.append(answer);
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                offMainThread = true;
        };
    }
    // Looks at the number of answers and not at their text, because an empty answer is a valid
    // one.
    bool wait() {
        return waitUntil([this] { return !texts.isEmpty(); });
    }
};

class EngineAsync : public HomeTest {
protected:
    // The install prefix is shared by the whole process, and some tests here replace it; the next
    // test needs the built tree again.
    void TearDown() override { platform::setInstallPrefix(testing_support::buildDir()); }

    // Starts a run that holds run.lock for a minute, and waits until it has taken it.
    qint64 startSlow(Engine& engine, Answers& answers, const QByteArray& moreFaults = {}) {
        // The variable is set back when this returns. By then the child has written run.lock, so
        // it already has its own copy of the environment. Lines in moreFaults are added after the
        // delay.
        ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n" + moreFaults);
        engine.run({QStringLiteral("silent")}, answers.completion());
        return waitForRunLock();
    }
};

} // namespace

TEST_F(EngineAsync, CompletesOnceOnTheMainThread) {
    ScopedEnv faults("DOVANE_FAULTS", "*\tanswer\tOK\\t7\\nR\\tInbox");
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("silent")}, answers.completion());
    ASSERT_TRUE(answers.wait());
    // Gives a wrongly queued second completion the chance to arrive before the answers are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("OK\t7\nR\tInbox\n")});
    EXPECT_FALSE(answers.offMainThread);
    EXPECT_FALSE(QFile::exists(Paths::runLock())); // removed at the end
}

TEST_F(EngineAsync, ModeWordAndArgumentsReachTheEngineAsGiven) {
    // A mode the engine does not know answers "ERR" TAB "other"; arguments that look like
    // options are not options.
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("no-such-mode"), QStringLiteral("--help"), QStringLiteral("-x")},
               answers.completion());
    ASSERT_TRUE(answers.wait());
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("ERR\tother\n")});
}

TEST_F(EngineAsync, OutputBeyondThePipeBufferAndAStderrFlood) {
    ScopedEnv faults("DOVANE_FAULTS",
                     "*\tanswer\tOK\n*\tstdout-flood\t200000\n*\tstderr-flood\t1000000");
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("silent")}, answers.completion());
    ASSERT_TRUE(answers.wait());
    ASSERT_EQ(answers.texts.size(), 1);
    // The flood comes in lines of 64 bytes including the line break, and 200000 is 3125 such
    // lines, so it ends with a line break. "OK" and its own line break add the other 3. None of
    // the million bytes on standard error may show up here.
    EXPECT_EQ(answers.texts[0].size(), 200000 + 3);
    EXPECT_TRUE(answers.texts[0].endsWith(QStringLiteral("x\nOK\n")));
}

TEST_F(EngineAsync, CancelAnswersCancelledAndLeavesTheLock) {
    RecordingSignals recorder;
    Engine engine;
    Answers answers;
    const qint64 pid = startSlow(engine, answers);
    // waitForRunLock() gives 0 when no lock appeared in time. Stopping here keeps a failed start
    // from being read as a fault in the cancelling.
    ASSERT_GT(pid, 1);
    // Written by the test in the engine's place. The same journal means work in progress while the
    // engine lives and an interrupted run once it is dead, so both are asked before and after the
    // cancel.
    testing_support::writeFile(Paths::inflight(), "folder\t1\n");
    EXPECT_TRUE(EngineRun::live());
    EXPECT_FALSE(EngineRun::interrupted()); // the journal belongs to a running engine
    engine.cancel();
    ASSERT_TRUE(answers.wait());
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("CANCELLED")});
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGTERM});
    // Killed by SIGTERM's default action: the lock stays, naming a dead engine.
    EXPECT_EQ(runLockFields().value(0).toLongLong(), pid);
    EXPECT_FALSE(EngineRun::live());
    EXPECT_TRUE(EngineRun::interrupted());
}

TEST_F(EngineAsync, CancelRightAfterTheStartStopsTheEngine) {
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n");
    // How far the launch has come when the cancel arrives differs from round to round, so several
    // rounds cover more of the possible orders.
    for (int i = 0; i < 5; ++i) {
        Engine engine;
        Answers answers;
        engine.run({QStringLiteral("silent")}, answers.completion());
        engine.cancel(); // the child may not even exist yet
        ASSERT_TRUE(answers.wait());
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("CANCELLED")});
    }
}

TEST_F(EngineAsync, CancelWhileFrozenResumesFirst) {
    RecordingSignals recorder;
    Engine engine;
    Answers answers;
    const qint64 pid = startSlow(engine, answers);
    ASSERT_GT(pid, 1);
    engine.freeze();
    // A repeated freeze sends nothing, so the list at the end holds a single SIGSTOP.
    engine.freeze();
    EXPECT_TRUE(engine.frozen());
    engine.cancel();
    EXPECT_FALSE(engine.frozen());
    ASSERT_TRUE(answers.wait());
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("CANCELLED")});
    // A stopped process does not act on SIGTERM until it is continued, so without the SIGCONT in
    // between the engine would stay stopped and no answer would come.
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGCONT, SIGTERM}));
}

TEST_F(EngineAsync, ACancelBeforeTheProcessExistsStillCancels) {
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n*\tanswer\tOK");
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("silent")}, answers.completion());
    engine.cancel(); // the launch runs on another thread and has not happened yet
    ASSERT_TRUE(answers.wait());
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("CANCELLED")});
}

TEST_F(EngineAsync, AFreezeBeforeTheProcessExistsHoldsItUntilThawed) {
    RecordingSignals recorder;
    // The half second keeps the engine from answering before the stop reaches it.
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t500\n*\tanswer\tOK");
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("silent")}, answers.completion());
    engine.freeze();
    EXPECT_TRUE(engine.frozen());
    // freeze() was only noted when it was called; this waits until the stop has really been sent
    // to the new process.
    ASSERT_TRUE(waitUntil([&] { return !recorder.sent().isEmpty(); }));
    EXPECT_EQ(recorder.sent().front().second, SIGSTOP);
    EXPECT_TRUE(answers.texts.isEmpty());
    engine.thaw();
    ASSERT_TRUE(answers.wait());
    // The full answer after the thaw shows that the run was held and then continued, not
    // cancelled.
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("OK\n")});
}

TEST_F(EngineAsync, FreezeOnceThawOnlyAfterFreeze) {
    RecordingSignals recorder;
    Engine engine;
    // With no process there is nothing to stop, and the pair must leave no state behind that would
    // send a signal to the run started next.
    engine.freeze(); // no process yet
    engine.thaw();
    Answers answers;
    const qint64 pid = startSlow(engine, answers);
    ASSERT_GT(pid, 1);
    engine.thaw(); // never frozen: nothing
    EXPECT_TRUE(recorder.signalsTo(pid).isEmpty());
    engine.freeze();
    engine.freeze();
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGSTOP});
    engine.thaw();
    engine.thaw();
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGCONT}));
    engine.cancel();
    ASSERT_TRUE(answers.wait());
}

TEST_F(EngineAsync, HaltDeliversThePartialOutput) {
    RecordingSignals recorder;
    Engine engine;
    Answers answers;
    // The 100 bytes are on their way before the delay ends, so there is partial output to deliver
    // when the engine is halted.
    const qint64 pid = startSlow(engine, answers, "*\tstdout-flood\t100\n");
    ASSERT_GT(pid, 1);
    engine.halt();
    ASSERT_TRUE(answers.wait());
    // What the engine wrote before it was killed; not "CANCELLED".
    EXPECT_EQ(answers.texts, QStringList{QString(63, u'x') + u'\n' + QString(36, u'x')});
    // The engine is stopped first and then killed. SIGKILL also ends a stopped process, so no
    // SIGCONT is needed, unlike with cancel.
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGKILL}));
    engine.halt(); // reaped by now: no signal to a pid that may be someone else's
    engine.cancel();
    EXPECT_EQ(recorder.signalsTo(pid).size(), 2);
}

TEST_F(EngineAsync, EveryControlReachesEveryEngineStillRunning) {
    RecordingSignals recorder;
    Engine engine;
    Answers first;
    Answers second;
    const qint64 one = startSlow(engine, first);
    ASSERT_GT(one, 1);
    // A second engine beside the first, on a support folder of its own so that the first's
    // run.lock does not refuse it as busy.
    const QString secondBase = testing_support::baseDir() + "/second";
    {
        // Both variables are set back as soon as run() returns, perhaps before the child exists.
        // The test thus relies on run() taking the environment during the call.
        ScopedEnv home("DOVANE_HOME", secondBase.toUtf8());
        ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n");
        engine.run({QStringLiteral("silent")}, second.completion());
    }
    const QString secondLock = secondBase + "/Library/Application Support/Dovane/run.lock";
    qint64 two = 0;
    // runLockFields() follows the current home folder, which is the first engine's again, so the
    // second lock is read by its own path.
    waitUntil([&] {
        const auto text = Tables::readUtf8(secondLock);
        two = text ? text->section(u'\t', 0, 0).toLongLong() : 0;
        return two > 0;
    });
    ASSERT_GT(two, 1);
    ASSERT_NE(one, two);
    EXPECT_EQ(engine.running(), 2);

    // One call on the shared object must reach both processes, each getting the same three signals
    // in the same order.
    engine.freeze();
    engine.thaw();
    engine.cancel();
    ASSERT_TRUE(first.wait());
    ASSERT_TRUE(second.wait());
    EXPECT_EQ(first.texts, QStringList{QStringLiteral("CANCELLED")});
    EXPECT_EQ(second.texts, QStringList{QStringLiteral("CANCELLED")});
    for (const qint64 pid : {one, two})
        EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGCONT, SIGTERM})) << pid;
    // Answered engines are let go: a later control reaches no pid.
    EXPECT_EQ(engine.running(), 0);
    engine.halt();
    // Two engines with three signals each make 6; the halt after both have answered adds none.
    EXPECT_EQ(recorder.sent().size(), 6);
}

TEST_F(EngineAsync, LaunchFailureAnswersErrOther) {
    QTemporaryDir empty;
    // An empty folder as the prefix holds no engine to launch, so the start itself fails.
    platform::setInstallPrefix(empty.path());
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("scan")}, answers.completion());
    ASSERT_TRUE(answers.wait());
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.texts.size(), 1);
    // After the fixed "ERR" and "other" fields comes the text of the launch error, which begins
    // with the path that was tried.
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("ERR\tother\t") + empty.path()))
        << answers.texts[0].toStdString();
    EXPECT_FALSE(answers.offMainThread);
    // The run has ended, so this must be harmless although no process ever existed.
    engine.cancel(); // never started: nothing to signal
}

TEST_F(EngineAsync, AnEngineThatExitsWith15CountsAsCancelled) {
    // An installed tree whose engine is a script ending with status 15.
    QTemporaryDir prefix;
    const QString engineFile = prefix.path() + QStringLiteral("/libexec/dovane/osascript");
    QDir().mkpath(prefix.path() + QStringLiteral("/libexec/dovane"));
    // 15 is the number of SIGTERM, so this ordinary exit is treated like an end by that signal,
    // and the "partial" already printed is not delivered.
    testing_support::writeFile(engineFile, "#!/bin/sh\necho partial\nexit 15\n");
    // Set after the content is written, because these permissions take away the right to write and
    // add the right to execute.
    QFile::setPermissions(engineFile, QFile::ReadOwner | QFile::ExeOwner);
    platform::setInstallPrefix(prefix.path());
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("scan")}, answers.completion());
    ASSERT_TRUE(answers.wait());
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("CANCELLED")});
}

TEST_F(EngineAsync, ParentHalvesReachRunLock) {
    const QString spec = Engine::parentSpec();
    const auto start = ProcLife::start(qint32(QCoreApplication::applicationPid()));
    ASSERT_TRUE(start.has_value());
    // The spec is the pid and the start of this process joined by a bar. The start tells this
    // process from a later one that happens to get the same pid.
    EXPECT_EQ(spec, QString::number(QCoreApplication::applicationPid()) + u'|' + *start);

    // A value inherited from outside must be replaced by the real spec, so the forged one may not
    // turn up in run.lock.
    ScopedEnv inherited("DOVANE_PARENT", "999|forged");
    Engine engine;
    Answers answers;
    ASSERT_GT(startSlow(engine, answers), 1);
    const QStringList fields = runLockFields();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[1], QStringLiteral("silent"));
    EXPECT_EQ(fields[2] + u'|' + fields[3], spec);
    engine.cancel();
    ASSERT_TRUE(answers.wait());
}

TEST_F(EngineAsync, WithoutAParentSpecTheEnvironmentIsInherited) {
    const platform::ProcessSpec withParent = Engine::makeProcess({QStringLiteral("scan")});
    EXPECT_EQ(withParent.executable, platform::engineExecutable());
    EXPECT_EQ(withParent.arguments,
              (QStringList{platform::engineScript(), QStringLiteral("scan")}));
    ASSERT_TRUE(withParent.environment.has_value());
    // Exactly one entry is expected: an inherited DOVANE_PARENT left beside the new one would make
    // the result ambiguous.
    EXPECT_EQ(withParent.environment->filter(QStringLiteral("DOVANE_PARENT=")),
              QStringList{QStringLiteral("DOVANE_PARENT=") + Engine::parentSpec()});

    // An empty spec leaves the environment unset, which ChildProcess takes as inheriting, instead
    // of adding an empty DOVANE_PARENT.
    const platform::ProcessSpec without = Engine::makeProcess({QStringLiteral("scan")}, {});
    EXPECT_FALSE(without.environment.has_value());
    // The child then sees exactly our environment: no DOVANE_PARENT, so empty halves.
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000");
    // Started directly and not through Engine, so the test itself has to end, drain and reap it
    // below. Without the signal it would run for a minute.
    platform::ChildProcess child(without);
    ASSERT_TRUE(child.start());
    ASSERT_GT(waitForRunLock(), 1);
    const QStringList fields = runLockFields();
    EXPECT_EQ(fields.value(0).toLongLong(), child.pid());
    EXPECT_TRUE(fields.value(2).isEmpty() && fields.value(3).isEmpty())
        << fields.join(u'|').toStdString();
    child.signal(SIGTERM);
    child.readAllOutput();
    child.wait();
}

TEST_F(EngineAsync, AMissingScriptGivesAnEmptyFirstArgument) {
    QTemporaryDir prefix; // an engine but no script resource
    QDir().mkpath(prefix.path() + QStringLiteral("/libexec/dovane"));
    // QFile::copy also copies the permissions, so the copied engine can still be executed.
    QFile::copy(testing_support::buildDir() + QStringLiteral("/libexec/dovane/osascript"),
                prefix.path() + QStringLiteral("/libexec/dovane/osascript"));
    platform::setInstallPrefix(prefix.path());
    EXPECT_EQ(Engine::makeProcess({QStringLiteral("scan")}).arguments.value(0), QString());
    Engine engine;
    Answers answers;
    engine.run({QStringLiteral("scan")}, answers.completion());
    ASSERT_TRUE(answers.wait());
    // The run still completes, once and with empty text, instead of being reported as a launch
    // error.
    EXPECT_EQ(answers.texts, QStringList{QString()}); // the runner printed nothing
}

TEST_F(EngineAsync, DebugModeLogsEachStart) {
    const auto runOnce = [](const QStringList& arguments) {
        Engine engine;
        Answers answers;
        engine.run(arguments, answers.completion());
        EXPECT_TRUE(answers.wait());
    };
    // Run before debug mode is switched on: it must leave no engine line, or the list of two below
    // would have three.
    runOnce({QStringLiteral("silent")});
    EXPECT_FALSE(testing_support::readFile(Paths::appLog()).contains("motor:"));

    ScopedEnv debug("DOVANE_DEBUG", "1");
    runOnce({QStringLiteral("silent")});
    // With no arguments there is no mode word to log, and a question mark takes its place.
    runOnce({});
    const QList<QByteArray> lines = testing_support::readFile(Paths::appLog()).split('\n');
    QList<QByteArray> engineLines;
    for (const QByteArray& line : lines)
        if (line.contains("motor:")) engineLines.append(line.mid(19)); // after the time stamp
    EXPECT_EQ(engineLines,
              (QList<QByteArray>{"  app  D  motor: silent pornit", "  app  D  motor: ? pornit"}));
}

TEST_F(EngineAsync, ANewRunIsNotFrozenAfterAHaltedFrozenOne) {
    RecordingSignals recorder;
    Engine engine;
    Answers halted;
    ASSERT_GT(startSlow(engine, halted), 1);
    engine.freeze();
    // Halting a frozen engine kills it without a thaw, so the frozen state has to be dropped in
    // another way before the next run.
    engine.halt();
    ASSERT_TRUE(halted.wait());
    // The killed engine could not remove its lock. Left there, it would make the wait in
    // startSlow() return the dead engine's pid at once.
    QFile::remove(Paths::runLock());

    Answers next;
    const qint64 pid = startSlow(engine, next);
    ASSERT_GT(pid, 1);
    EXPECT_FALSE(engine.frozen());
    // A frozen flag left from the first run would make this call do nothing, so the SIGSTOP sent
    // to the new pid shows that the state was reset.
    engine.freeze();
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGSTOP});
    engine.cancel();
    ASSERT_TRUE(next.wait());
}
