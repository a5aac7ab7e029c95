/*
 * Runs Engine::runSync against real engine processes and steers them with freezeSync, thawSync and
 * haltSync. Since runSync blocks, the tests start it on another thread and wait for a sign of
 * life, a lock or a recorded signal, before they act. The three controls work on a registry of
 * running engines shared by the whole process, so what one test leaves in it would reach the next.
 */
#include "engine/Engine.h"
#include "engine/ProcLife.h"
#include "foundation/Paths.h"
#include "platform/Install.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <future>

namespace {

class EngineSync : public HomeTest {
protected:
    // The install prefix is shared by the whole process too, and the launch failure test points it
    // at an empty folder.
    void TearDown() override {
        Engine::haltSync(); // leaves no engine behind, and no frozen state for the next test
        platform::setInstallPrefix(testing_support::buildDir());
    }

    // launch::async forces a separate thread, and the arguments are copied because the caller's
    // list may be gone by then. The future waits in its destructor, so the run has to end before
    // the test can.
    static std::future<QString> runInBackground(const QStringList& arguments) {
        return std::async(std::launch::async, [arguments] { return Engine::runSync(arguments); });
    }

    // The pids that received `signal`, in order.
    static QList<qint64> receivers(const RecordingSignals& recorder, int signal) {
        QList<qint64> pids;
        for (const auto& [pid, sent] : recorder.sent())
            if (sent == signal) pids.append(pid);
        return pids;
    }
};

} // namespace

TEST_F(EngineSync, AnswersTheOutputUnchanged) {
    // The escaped \t in the fault comes out as a real tab, and the final line break is kept, not
    // trimmed.
    ScopedEnv faults("DOVANE_FAULTS", "*\tanswer\tOK\\t3");
    EXPECT_EQ(Engine::runSync({QStringLiteral("account-types"), QStringLiteral("/tmp/x.tsv")}),
              QStringLiteral("OK\t3\n"));
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
}

TEST_F(EngineSync, LaunchFailureLeavesTheRegistryAlone) {
    RecordingSignals recorder;
    QTemporaryDir empty;
    platform::setInstallPrefix(empty.path());
    const QString answer = Engine::runSync({QStringLiteral("size-report")});
    EXPECT_TRUE(answer.startsWith(QStringLiteral("ERR\tother\t") + empty.path()))
        << answer.toStdString();
    // Freezing and thawing would signal any registered engine, so no signals means that the failed
    // launch left no entry.
    Engine::freezeSync();
    Engine::thawSync();
    EXPECT_TRUE(recorder.sent().isEmpty());
}

TEST_F(EngineSync, HaltGivesWhatWasWrittenNotCancelled) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000");
    auto answer = runInBackground({QStringLiteral("clean-check")});
    const qint64 pid = waitForRunLock();
    ASSERT_GT(pid, 1);
    Engine::haltSync();
    // The engine was still in its delay and had written nothing, so the answer is empty rather
    // than a cancellation message.
    EXPECT_EQ(answer.get(), QString());
    EXPECT_EQ(recorder.signalsTo(pid), QList<int>{SIGKILL});
    Engine::haltSync(); // the engine left the registry when it exited
    EXPECT_EQ(recorder.sent().size(), 1);
}

TEST_F(EngineSync, EngineStartedWhileFrozenBeginsSuspended) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tanswer\tOK");
    Engine::freezeSync();
    auto answer = runInBackground({QStringLiteral("clean-purge")});
    // Waits for SIGSTOP and not for the lock, since a suspended engine may never get as far as
    // writing one.
    ASSERT_TRUE(waitUntil([&] { return !receivers(recorder, SIGSTOP).isEmpty(); }));
    const qint64 pid = receivers(recorder, SIGSTOP).first();
    // ps marks a stopped process with T, which shows that the signal took effect and was not just
    // recorded.
    EXPECT_TRUE(ProcLife::ps({QStringLiteral("-o"), QStringLiteral("stat="), QStringLiteral("-p"),
                              QString::number(pid)})
                    .value_or(QString())
                    .startsWith(u'T'));
    // Without the thaw the engine would stay stopped and the get() below would never return.
    Engine::thawSync();
    EXPECT_EQ(answer.get(), QStringLiteral("OK\n"));
    EXPECT_EQ(recorder.signalsTo(pid), (QList<int>{SIGSTOP, SIGCONT}));
}

TEST_F(EngineSync, AllEnginesAreSignalledInStartOrder) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000");
    auto first = runInBackground({QStringLiteral("clean-check")});
    const qint64 firstPid = waitForRunLock();
    ASSERT_GT(firstPid, 1);
    // The second engine keeps its run.lock in another base folder, so it is not refused as busy.
    QTemporaryDir otherBase;
    std::future<QString> second;
    qint64 secondPid = 0;
    {
        // The engine must inherit this folder, so the scope may not end before its lock appears
        // there.
        ScopedEnv home("DOVANE_HOME", QFile::encodeName(otherBase.path()));
        second = runInBackground({QStringLiteral("size-report")});
        const QString otherLock =
            otherBase.path() + QStringLiteral("/Library/Application Support/Dovane/run.lock");
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(otherLock); }));
        // The first tab-separated field of the lock is the pid.
        secondPid = testing_support::readFile(otherLock).split('\t').value(0).toLongLong();
    }
    ASSERT_GT(secondPid, 1);

    Engine::freezeSync();
    Engine::thawSync();
    Engine::thawSync(); // also to engines that were never stopped: harmless
    Engine::haltSync();
    EXPECT_EQ(first.get(), QString());
    EXPECT_EQ(second.get(), QString());
    EXPECT_EQ(receivers(recorder, SIGSTOP), (QList<qint64>{firstPid, secondPid}));
    // Two thaws for two engines make four SIGCONT, in start order within each round.
    EXPECT_EQ(receivers(recorder, SIGCONT),
              (QList<qint64>{firstPid, secondPid, firstPid, secondPid}));
    EXPECT_EQ(receivers(recorder, SIGKILL), (QList<qint64>{firstPid, secondPid}));
}
