/*
 * Covers the process facts that decide whether a lock still belongs to a running engine. ProcLife
 * reads start time, command line and liveness, RunLock parses the pid field, and EngineRun
 * combines such facts with the lock and journal files. The tests use this process as the live
 * example and a child that has ended as the dead one.
 */
#include "engine/EngineRun.h"
#include "engine/ProcLife.h"
#include "engine/RunLock.h"
#include "platform/ChildProcess.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/support/TestHome.h"

#include "platform/SignalSender.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

qint32 ownPid() {
    return qint32(QCoreApplication::applicationPid());
}

// The pid of a child that has exited and been reaped: no process has it for now.
qint32 deadPid() {
    // EXPECT is used here because gtest's ASSERT macros return without a value and so need a void
    // function.
    platform::ChildProcess child({QStringLiteral("/bin/true"), {}, std::nullopt});
    EXPECT_TRUE(child.start());
    child.readAllOutput();
    child.wait();
    return qint32(child.pid());
}

} // namespace

TEST(ProcLife, NormCollapsesWhiteSpace) {
    const std::pair<const char*, const char*> cases[] = {
        {"Wed Dec  2 09:05:01 2026", "Wed Dec 2 09:05:01 2026"},
        {" \ta \n b\t\t", "a b"},
        {"", ""},
        {"one", "one"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ProcLife::norm(QString::fromLatin1(in)), out) << in;
}

// The whole trimmed field must be a decimal number within 32 bits: 2147483647 passes and
// 2147483648 does not. The sign is kept, so -3 parses, and refusing unusable pids is left to the
// callers.
TEST(ProcLife, PidFieldParsing) {
    const std::pair<const char*, std::optional<qint32>> cases[] = {
        {" 123 ", 123},
        {"+5", 5},
        {"-3", -3},
        {"1", 1},
        {"12a", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RunLock::pid(QString::fromLatin1(in)), out) << in;
}

TEST(ProcLife, FactsOfALiveAndADeadProcess) {
    const auto start = ProcLife::start(ownPid());
    ASSERT_TRUE(start.has_value());
    // Normalizing again changes nothing, so the start time already comes back in its collapsed
    // form.
    EXPECT_EQ(*start, ProcLife::norm(*start));
    const auto command = ProcLife::command(ownPid());
    ASSERT_TRUE(command.has_value());
    EXPECT_TRUE(command->contains(QFileInfo(QCoreApplication::applicationFilePath()).fileName()))
        << command->toStdString();
    EXPECT_TRUE(ProcLife::alive(ownPid()));

    const qint32 dead = deadPid();
    EXPECT_FALSE(ProcLife::alive(dead));
    EXPECT_EQ(ProcLife::start(dead), std::nullopt);
    EXPECT_EQ(ProcLife::command(dead), std::nullopt);
    // For kill(2) 0 and -1 mean a process group and every reachable process, so neither may count
    // as one live pid.
    EXPECT_FALSE(ProcLife::alive(0));
    EXPECT_FALSE(ProcLife::alive(-1));
}

TEST(ProcLife, AnExitedChildNotYetReapedIsNotAlive) {
    // This child sleeps until it is killed and serves as the live counterpart of the exited one.
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    const pid_t exited = ::fork();
    ASSERT_GE(exited, 0);
    // _exit skips the exit handlers and buffered output copied from the test process.
    if (exited == 0) ::_exit(0);
    // Wait, without reaping, until the second child has exited.
    siginfo_t info{};
    // WNOWAIT leaves the child a zombie, the very state under test; a plain wait would free its
    // pid.
    ASSERT_EQ(::waitid(P_PID, id_t(exited), &info, WEXITED | WNOWAIT), 0);

    const struct {
        pid_t pid;
        bool alive;
    } cases[] = {{running, true}, {exited, false}};
    // Signal 0 succeeds for a zombie as well, so a probe with kill alone could not tell these two
    // apart.
    for (const auto& c : cases) {
        EXPECT_EQ(::kill(c.pid, 0), 0) << c.pid; // signal 0 reaches both
        EXPECT_EQ(ProcLife::alive(qint32(c.pid)), c.alive) << c.pid;
        EXPECT_EQ(platform::processExists(c.pid), c.alive) << c.pid;
    }
    ::kill(running, SIGKILL);
    // Both children are reaped here so that no zombie outlives the test; the SIGKILL above lets
    // the first wait finish.
    for (pid_t pid : {running, exited})
        ::waitpid(pid, nullptr, 0);
}

TEST(ProcLife, StartTimeIsReadInUtcWhateverOurZone) {
    // The test process runs in Europe/Bucharest; the text must be the UTC one all the same.
    ScopedEnv zone("TZ", "Pacific/Auckland");
    // The same start time is read under two zones. If TZ leaked into the reading, the texts would
    // differ by the offset of Auckland.
    const auto here = ProcLife::start(ownPid());
    ScopedEnv utc("TZ", "UTC");
    EXPECT_EQ(here, ProcLife::start(ownPid()));
}

class EngineRunTest : public HomeTest {
protected:
    QString lock() const { return testing_support::baseDir() + QStringLiteral("/run.lock"); }
    QString journal() const { return testing_support::baseDir() + QStringLiteral("/inflight.tsv"); }
};

// The locks fail at different steps: no file, a live process without osascript in its command
// line, a dead pid, pid 1, and bytes that are not UTF-8.
TEST_F(EngineRunTest, LiveNeedsAnOsascriptProcess) {
    EXPECT_FALSE(EngineRun::live(lock())); // missing
    testing_support::writeFile(lock(), QByteArray::number(ownPid()) + "\tscan\t1\tx\n");
    EXPECT_FALSE(EngineRun::live(lock())); // alive, but not an engine
    testing_support::writeFile(lock(), QByteArray::number(deadPid()) + "\tscan\n");
    EXPECT_FALSE(EngineRun::live(lock()));
    testing_support::writeFile(lock(), "1\tscan\n");
    EXPECT_FALSE(EngineRun::live(lock()));
    testing_support::writeFile(lock(), "\xff\xfe");
    EXPECT_FALSE(EngineRun::live(lock()));
}

TEST_F(EngineRunTest, InterruptedNeedsTheJournal) {
    testing_support::writeFile(lock(), "garbage");
    EXPECT_FALSE(EngineRun::interrupted(journal(), lock()));
    // The journal's existence is what counts, even when it is empty; the garbage lock names no
    // live engine that could still be working on it.
    testing_support::writeFile(journal(), "");
    EXPECT_TRUE(EngineRun::interrupted(journal(), lock()));
}
