#include "engine/Engine.h"
#include "foundation/Paths.h"
#include "platform/ChildProcess.h"
#include "platform/Install.h"
#include "standin/Faults.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

// The stand-in started directly with these arguments after the executable.
Finished runStandin(const QStringList& arguments) {
    return runToEnd({platform::engineExecutable(), arguments, std::nullopt});
}

class StandinContract : public HomeTest {};

// Whether the process holds an flock, as the system's lock table lists it.
bool holdsFlock(qint64 pid) {
    // Linux's table has lines like "1: FLOCK ADVISORY WRITE 1234 ...", so field 1 is the kind and
    // field 4 the pid. A process still waiting has "->" in field 1 and is not counted as a holder.
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // simplified() folds the padding so the field numbers hold. value() gives an empty array
        // past the end, so the empty last line matches nothing.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(1) == "FLOCK" && fields.value(4).toLongLong() == pid) return true;
    }
    return false;
}

} // namespace

TEST_F(StandinContract, ExitsZeroAndNeedsTheScript) {
    const QString script = platform::engineScript();
    ASSERT_FALSE(script.isEmpty());
    struct Case {
        QStringList arguments;
        QByteArray output;
        int status;
    };
    const Case cases[] = {
        {{script, QStringLiteral("no-such-mode"), QStringLiteral("--x")}, "ERR\tother\n", 0},
        {{script}, "ERR\tother\n", 0},                // no mode word
        {{QString(), QStringLiteral("scan")}, "", 1}, // no script: nothing on stdout
        {{QStringLiteral("/nonexistent.applescript"), QStringLiteral("scan")}, "", 1},
    };
    // An unknown or absent mode still exits 0, with the error on stdout; only an unusable script
    // gives status 1.
    for (const Case& c : cases) {
        const Finished run = runStandin(c.arguments);
        EXPECT_EQ(run.output, c.output) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.status, c.status) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.bySignal);
    }
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
}

TEST_F(StandinContract, ALiveEngineMakesTheNextOneBusy) {
    // The row names the mode "first", so "second" inherits the same environment without being
    // delayed.
    ScopedEnv slow("DOVANE_FAULTS", "first\tdelay\t60000");
    Engine first;
    QStringList answers;
    first.run({QStringLiteral("first")}, [&](const QString& a) { answers.append(a); });
    // run() returns while the engine is still working, so the test waits until the lock is written
    // before it starts a rival.
    const qint64 pid = waitForRunLock();
    ASSERT_GT(pid, 1);
    EXPECT_EQ(Engine::runSync({QStringLiteral("second")}), QStringLiteral("ERR\tbusy\n"));
    EXPECT_EQ(runLockFields().value(0).toLongLong(), pid); // the holder's lock is untouched
    first.cancel();
    // The callback fires after a cancel too. Waiting for it ensures the first run is over before
    // the next one starts.
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    // The lock now names a dead engine: no longer busy, and the next run cleans up after itself.
    EXPECT_EQ(Engine::runSync({QStringLiteral("second")}), QStringLiteral("ERR\tother\n"));
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
}

// Two clean-check runs may live together, and while either lives a run of another mode is refused.
// A live run of another mode refuses clean-check in turn.
TEST_F(StandinContract, ChecksRunBesideOneAnotherAndKeepOtherModesOut) {
    // An engine of `mode` that stays in its run until it is killed.
    const auto lingering = [](const char* mode) {
        platform::ProcessSpec spec = Engine::makeProcess({QString::fromLatin1(mode)});
        // The delay goes into this child's own environment and not the test's, so the runSync()
        // calls below answer at once.
        spec.environment = QProcessEnvironment::systemEnvironment().toStringList() +
                           QStringList{QStringLiteral("DOVANE_FAULTS=*\tdelay\t60000")};
        auto child = std::make_unique<platform::ChildProcess>(spec);
        EXPECT_TRUE(child->start());
        return child;
    };
    const auto end = [](platform::ChildProcess& child) {
        // SIGKILL cannot be caught, so the engine has no chance to remove its lock file. It comes
        // before the read, which would otherwise wait for output from a process that sleeps for a
        // minute.
        child.signal(SIGKILL);
        child.readAllOutput();
        child.wait();
    };
    const QByteArray busy = "ERR\tbusy\n";

    const auto first = lingering("clean-check");
    ASSERT_EQ(waitForRunLock(), first->pid());
    const auto second = lingering("clean-check");
    // The lock file goes on naming the first engine, so the second one's arrival can only be seen
    // in the system's lock table.
    ASSERT_TRUE(waitUntil([&] { return holdsFlock(second->pid()); }));
    EXPECT_EQ(runLockFields().value(0).toLongLong(), first->pid()); // the first one's lock stands
    // Only the absence of a refusal matters here, not which answer the check gives.
    EXPECT_NE(Engine::runSync({QStringLiteral("clean-check")}), busy);
    EXPECT_EQ(Engine::runSync({QStringLiteral("other")}), busy);
    // The lock names a dead engine now, but a check is still at work.
    end(*first);
    EXPECT_EQ(Engine::runSync({QStringLiteral("other")}), busy);
    end(*second);
    // With both checks dead nothing holds the lock, so the mode gets its ordinary answer and the
    // leftover file goes.
    EXPECT_EQ(Engine::runSync({QStringLiteral("other")}), QStringLiteral("ERR\tother\n"));
    EXPECT_FALSE(QFile::exists(Paths::runLock()));

    const auto writer = lingering("other");
    ASSERT_EQ(waitForRunLock(), writer->pid());
    EXPECT_EQ(Engine::runSync({QStringLiteral("clean-check")}), busy);
    end(*writer);
}

TEST_F(StandinContract, ALockOfAnotherProgramIsNotBusy) {
    // A live process that is no engine (this test) holds the pid named in the lock.
    testing_support::writeFile(Paths::runLock(),
                               QByteArray::number(QCoreApplication::applicationPid()) + "\tscan\n");
    // A live pid alone does not make the engine busy: the run goes ahead and gives the usual
    // answer for an unknown mode.
    EXPECT_EQ(Engine::runSync({QStringLiteral("no-such-mode")}), QStringLiteral("ERR\tother\n"));
}

TEST_F(StandinContract, TheModeFieldIsOneField) {
    // The wildcard is needed because this mode contains a TAB, which is also the table's column
    // separator.
    ScopedEnv slow("DOVANE_FAULTS", "*\tdelay\t60000");
    platform::ChildProcess child(Engine::makeProcess({QStringLiteral("a\tb\nc")}));
    ASSERT_TRUE(child.start());
    ASSERT_EQ(waitForRunLock(), child.pid());
    // The TAB and the line break each become a space. Left as it was, the TAB would add a field
    // and shift those after it.
    EXPECT_EQ(runLockFields().value(1), QStringLiteral("a b c"));
    EXPECT_EQ(runLockFields().size(), 4);
    // With no ignore-sigterm fault set, SIGTERM ends the engine by its default action, so the
    // status below is a signal number and not an exit code.
    child.signal(SIGTERM);
    child.readAllOutput();
    child.wait();
    EXPECT_TRUE(child.exitedBySignal());
    EXPECT_EQ(child.terminationStatus(), SIGTERM);
}

TEST_F(StandinContract, FaultsFromTheMailboxFileAndTheEnvironment) {
    QTemporaryDir mailbox;
    ScopedEnv root("DOVANE_MAILBOX", QFile::encodeName(mailbox.path()));
    testing_support::writeFile(mailbox.path() + QStringLiteral("/standin-faults.tsv"),
                               "# refusals\nsilent\trefuse\tno-config\nscan\trefuse\tbusy\n");
    // A refuse row turns into "ERR", a TAB and the row's reason. Modes the file does not name keep
    // their usual answer, as the next check shows.
    EXPECT_EQ(Engine::runSync({QStringLiteral("silent")}), QStringLiteral("ERR\tno-config\n"));
    EXPECT_EQ(Engine::runSync({QStringLiteral("no-such-mode")}), QStringLiteral("ERR\tother\n"));
    // The file still refuses scan with busy, so the answer below shows that the environment's row
    // wins. The doubled backslash sends the two characters \t, which the parser turns into a TAB.
    ScopedEnv env("DOVANE_FAULTS", "scan\tanswer\tOK\\t1");
    EXPECT_EQ(Engine::runSync({QStringLiteral("scan")}), QStringLiteral("OK\t1\n"));
}

TEST(StandinFaults, ParseTable) {
    const QString table = QStringLiteral("# comment\n"
                                         "*\tdelay\t50\n"
                                         "*\trefuse\tnot-running\n"
                                         "scan\tanswer\tOK\\t2\\nR\\tx\\\\y\n"
                                         "scan\tstdout-flood\t70000\n"
                                         "apply\tstderr-flood\t9\n"
                                         "apply\tignore-sigterm\t1\n"
                                         "apply\tcrash-after\t3\n"
                                         "apply\thang-after\t4\n"
                                         "broken line\n");
    const Faults scan = Faults::parse(table, QStringLiteral("scan"));
    EXPECT_EQ(scan.answer, QStringLiteral("OK\t2\nR\tx\\y")); // the mode's own answer wins
    EXPECT_EQ(scan.stdoutFlood, 70000);
    EXPECT_EQ(scan.delayMs, 50);
    // The rows for apply must not leak into scan.
    EXPECT_FALSE(scan.ignoreSigterm);
    EXPECT_FALSE(scan.crashAfter.has_value());

    const Faults apply = Faults::parse(table, QStringLiteral("apply"));
    // With no answer row of its own, apply takes the refusal of "*", which is stored as a ready
    // answer without the final line break.
    EXPECT_EQ(apply.answer, QStringLiteral("ERR\tnot-running"));
    EXPECT_EQ(apply.stderrFlood, 9);
    EXPECT_TRUE(apply.ignoreSigterm);
    EXPECT_EQ(apply.crashAfter, 3);
    EXPECT_EQ(apply.hangAfter, 4);

    const Faults none = Faults::parse(QString(), QStringLiteral("scan"));
    EXPECT_FALSE(none.answer || none.crashAfter || none.hangAfter || none.ignoreSigterm);
    EXPECT_EQ(none.delayMs + none.stdoutFlood + none.stderrFlood, 0);
}

TEST(StandinFaultsDeathTest, CrashAfterNSteps) {
    // The threadsafe style runs the test binary again for each death statement, so the child
    // repeats the lines above the statement and sets the fault itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The number is how many steps still pass: two succeed and the third kills the process.
    faults().crashAfter = 2;
    EXPECT_EXIT(
        {
            faultStep();
            faultStep();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // This block runs in a new process, so steps taken in the block above do not count here.
    EXPECT_EXIT(
        {
            faultStep();
            faultStep();
            faultStep();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // faults() is shared by the whole process; a count left behind would reach later tests.
    faults() = Faults();
}

TEST(StandinFaultsDeathTest, HangAfterNStepsUntilASignalEndsIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    faults().hangAfter = 1;
    // One step is within the limit and returns, so the process gets to its own exit.
    EXPECT_EXIT(
        {
            faultStep();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Only the alarm's default action can end the second step.
    EXPECT_EXIT(
        {
            ::alarm(1);
            faultStep();
            faultStep();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGALRM), "");
    faults() = Faults();
}
