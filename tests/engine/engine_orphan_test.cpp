/*
 * Drives EngineOrphan::reap() through its outcomes, using hand-written run.lock contents and real
 * engine processes. A test that needs an orphan sets DOVANE_FAULTS first so that the engine
 * inherits it, then builds an Orphan and waits until run.lock names its pid before reaping.
 * RecordingSignals notes what the reaper sends, while the reaper's pauses can be replaced by
 * counted ones so that grace periods cost no real time. Each outcome is checked together with its
 * side effects: signals sent, lock kept or removed, log lines and the DV-191 code.
 */
#include "engine/Engine.h"
#include "engine/EngineOrphan.h"
#include "engine/ProcLife.h"
#include "foundation/Paths.h"
#include "platform/ChildProcess.h"
#include "platform/Install.h"
#include "platform/ProcessTable.h"
#include "platform/Subreaper.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace {

// Narrowed to qint32, the width in which ProcLife and the lock's pid field handle pids.
qint32 ownPid() {
    return qint32(QCoreApplication::applicationPid());
}

// An engine whose parent has exited: a shell starts it in the background with the shell's own
// DOVANE_PARENT and ends. This process adopts it and reaps it when it dies.
class Orphan {
public:
    // The shell's output holds just the engine's pid, because the engine's own output goes to
    // /dev/null. That also lets the read end when the shell exits instead of lasting as long as
    // the engine.
    Orphan() {
        // P becomes "pid|start time" of the shell. LC_ALL=C and TZ=UTC fix the wording and zone of
        // the time, so the engine passes on a text that can be compared with a later reading
        // whatever the locale.
        const QString script =
            QStringLiteral("P=\"$$|$(LC_ALL=C TZ=UTC /bin/ps -o lstart= -p $$)\"\n"
                           "DOVANE_PARENT=\"$P\" \"$0\" \"$1\" silent >/dev/null 2>&1 &\n"
                           "echo $!\n");
        // After "-c" and the script, sh takes the next words as $0 and $1: here the engine program
        // and its script.
        platform::ChildProcess parent(
            {QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), script, platform::engineExecutable(), platform::engineScript()},
             std::nullopt});
        EXPECT_TRUE(parent.start());
        // Text that is not a number converts to 0, which the rest of the class treats as "no
        // engine".
        pid_ = parent.readAllOutput().trimmed().toLongLong();
        // The shell must be gone and reaped before a test looks at the lock, or the engine would
        // still have a parent.
        parent.wait();
        // The engine is now a child of this process and would stay a zombie after its death until
        // someone waits for it. The thread takes the pid by value and so never touches the object.
        if (pid_ > 1) waiter_ = std::thread([pid = pid_] { ::waitpid(pid_t(pid), nullptr, 0); });
    }
    // Sends through the real sender rather than the recorder, so the engine dies even in a test
    // that withholds SIGKILL. The kill must come before the join, since the thread ends when the
    // engine does. With a pid of 1 or less no thread was started, and joining would throw.
    ~Orphan() {
        if (pid_ <= 1) return;
        platform::PosixSignalSender().send(pid_, SIGKILL);
        waiter_.join();
    }
    qint64 pid() const { return pid_; }

private:
    qint64 pid_ = 0;
    std::thread waiter_;
};

// Answers as ps does, except that the engine's start time changes after the first reading,
// as if its pid had passed to another program.
class ReusedPid final : public platform::ProcessTable {
public:
    // From here until destruction the process readings made through the seam come to this object,
    // so it has to outlive the reap() call under test.
    explicit ReusedPid(qint64 pid) : pid_(QString::number(pid)) {
        platform::ProcessTableSeam::set(this);
    }
    ~ReusedPid() override { platform::ProcessTableSeam::set(nullptr); }
    // The counter sits last in the condition, so it moves just for start time readings of this
    // pid. The first such reading is real, the second and later ones give 1970, and other columns
    // or pids go to the real table.
    std::optional<QByteArray> ps(const QStringList& arguments) override {
        if (arguments.contains(QStringLiteral("lstart=")) && arguments.last() == pid_ &&
            readings_++ > 0)
            return QByteArray("Thu Jan  1 00:00:00 1970\n");
        return real_.ps(arguments);
    }

private:
    platform::ProcpsTable real_;
    const QString pid_;
    int readings_ = 0;
};

// The reaper's pauses, added up instead of waited out.
struct CountedPauses {
    std::chrono::milliseconds total{0};
    // The returned function holds a pointer to this object, which must therefore live until reap()
    // returns.
    EngineOrphan::Pause pause() {
        return [this](std::chrono::milliseconds ms) { total += ms; };
    }
};

class EngineOrphanTest : public HomeTest {
protected:
    // On Linux an orphan is handed to its nearest subreaper ancestor. Without this the engines
    // would go to init, and the waitpid in Orphan would fail at once.
    static void SetUpTestSuite() { ASSERT_TRUE(platform::becomeSubreaper()); }

    static QByteArray log() { return testing_support::readFile(Paths::appLog()); }
    static QByteArray codes() { return testing_support::readFile(Paths::codes()); }
    static void writeLock(const QByteArray& text) {
        testing_support::writeFile(Paths::runLock(), text);
    }
};

} // namespace

// The rows follow the lock's fields: pid, mode, parent pid, parent start time. "12a" is no number,
// and 1 and -7 are not usable pids, so these are unreadable. A usable pid with no process is
// stale. A live pid with parent "x", parent 1 or an empty start time is unknown-lock.
TEST_F(EngineOrphanTest, LocksThatNameNoOrphanStopNothing) {
    const QByteArray me = QByteArray::number(ownPid());
    const QByteArray myStart = ProcLife::start(ownPid()).value_or(QString()).toUtf8();
    ASSERT_FALSE(myStart.isEmpty());
    QByteArray spacedStart = myStart;
    // Doubled spaces must still match, which shows that start times are compared with white space
    // collapsed.
    spacedStart.replace(" ", "  ");
    // A child that has run and been waited for supplies a pid that no process holds.
    platform::ChildProcess gone({QStringLiteral("/bin/true"), {}, std::nullopt});
    ASSERT_TRUE(gone.start());
    gone.readAllOutput();
    gone.wait();
    const QByteArray dead = QByteArray::number(gone.pid());

    struct Case {
        // No value means that no lock file is written at all, unlike an empty one.
        std::optional<QByteArray> lock;
        const char* outcome;
    };
    const Case cases[] = {
        {std::nullopt, "none"},
        {QByteArray("\xff\xfe\t1"), "none"}, // not UTF-8: unreadable as text
        {QByteArray(""), "unreadable"},
        {QByteArray("  \n\t "), "unreadable"},
        {QByteArray("12a\tscan\t5\tx"), "unreadable"},
        {QByteArray("1\tscan\t5\tx"), "unreadable"},
        {QByteArray("-7\tscan"), "unreadable"},
        {dead + "\tscan\t" + me + "\t" + myStart, "stale"},
        {" " + me + " \tscan\t" + me, "unknown-lock"},
        {me + "\tscan\tx\t" + myStart, "unknown-lock"},
        {me + "\tscan\t1\t" + myStart, "unknown-lock"},
        {me + "\tscan\t" + me + "\t\textra", "unknown-lock"},
        {me + "\tscan\t" + me + "\t" + spacedStart + "\n", "parent-alive"},
        // The parent pid now runs another program (other start time): a dead parent; the
        // "engine" is this test, whose command line lacks osascript.
        {me + "\tscan\t" + me + "\tMon Jan  5 10:00:00 2015", "not-ours"},
    };
    RecordingSignals recorder;
    for (const Case& c : cases) {
        // Clears the lock of the previous row, so that the row without a lock really starts with
        // none.
        QFile::remove(Paths::runLock());
        if (c.lock) writeLock(*c.lock);
        EXPECT_EQ(EngineOrphan::reap(), QLatin1String(c.outcome))
            << (c.lock ? c.lock->constData() : "(none)");
        EXPECT_EQ(QFile::exists(Paths::runLock()), c.lock.has_value())
            << "the lock is left in place";
    }
    EXPECT_TRUE(recorder.sent().isEmpty());
    EXPECT_FALSE(codes().contains("DV-191"));
}

// The engine is started by this process, so the parent named in its lock is alive and the reaper
// must keep its hands off.
TEST_F(EngineOrphanTest, AnEngineOfALiveParentIsLeftAlone) {
    RecordingSignals recorder;
    // The delay keeps the engine running far longer than the test needs, so it cannot finish by
    // itself in between.
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000");
    Engine engine;
    QStringList answers;
    engine.run({QStringLiteral("scan")}, [&](const QString& a) { answers.append(a); });
    const qint64 pid = waitForRunLock();
    ASSERT_GT(pid, 1);
    EXPECT_EQ(EngineOrphan::reap(), QStringLiteral("parent-alive"));
    EXPECT_TRUE(recorder.signalsTo(pid).isEmpty());
    engine.cancel();
    // The answer arrives once the cancelled run is over; reaping earlier could still find the
    // engine alive.
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    // Killed by SIGTERM, the engine left its lock behind: stale, and kept.
    EXPECT_EQ(EngineOrphan::reap(), QStringLiteral("stale"));
    EXPECT_TRUE(QFile::exists(Paths::runLock()));
}

TEST_F(EngineOrphanTest, AnOrphanIsStoppedAndItsLockRemoved) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000");
    Orphan orphan;
    ASSERT_GT(orphan.pid(), 1);
    // Besides waiting for the lock, this proves that it names the orphan and not some other
    // engine.
    ASSERT_EQ(waitForRunLock(), orphan.pid());
    EXPECT_EQ(EngineOrphan::reap(), QStringLiteral("killed"));
    // An engine that obeys SIGTERM gets no SIGKILL.
    EXPECT_EQ(recorder.signalsTo(orphan.pid()), QList<int>{SIGTERM});
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
    EXPECT_TRUE(
        log().contains("motor orfan găsit (părintele nu mai rulează), mod=silent: îl opresc"));
    EXPECT_TRUE(log().contains("  app  I  motor orfan: oprit"));
    EXPECT_TRUE(codes().contains("DV-191"));
}

TEST_F(EngineOrphanTest, AnOrphanThatIgnoresSigtermIsKilled) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n*\tignore-sigterm\t1");
    Orphan orphan;
    ASSERT_EQ(waitForRunLock(), orphan.pid());
    CountedPauses pauses;
    // Before SIGKILL the pauses are just counted. After it they are slept for real, because the
    // engine's death and its reaping by the waiter thread take real time; otherwise the reaper
    // could use up its waits in an instant and answer "survived".
    const EngineOrphan::Pause realAfterKill = [&](std::chrono::milliseconds ms) {
        pauses.total += ms;
        if (recorder.signalsTo(orphan.pid()).contains(SIGKILL)) std::this_thread::sleep_for(ms);
    };
    EXPECT_EQ(EngineOrphan::reap(EngineOrphan::defaultHint(), realAfterKill),
              QStringLiteral("killed"));
    EXPECT_EQ(recorder.signalsTo(orphan.pid()), (QList<int>{SIGTERM, SIGKILL}));
    // Five seconds of grace after SIGTERM, then the end of the killed engine is awaited.
    EXPECT_GE(pauses.total, std::chrono::milliseconds(5000));
    // 7000 is the total when the engine never ends, as in the next test, so staying below it shows
    // that the wait stopped early.
    EXPECT_LT(pauses.total, std::chrono::milliseconds(7000));
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
    EXPECT_TRUE(codes().contains("DV-191"));
}

TEST_F(EngineOrphanTest, AnOrphanThatSurvivesIsReportedAndItsLockStillRemoved) {
    RecordingSignals recorder({SIGKILL}); // SIGKILL is recorded but never delivered
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n*\tignore-sigterm\t1");
    Orphan orphan;
    ASSERT_EQ(waitForRunLock(), orphan.pid());
    CountedPauses pauses;
    // Nothing can end this engine, so counting is enough: 5000 ms after SIGTERM plus 2000 ms after
    // SIGKILL makes 7000.
    EXPECT_EQ(EngineOrphan::reap(EngineOrphan::defaultHint(), pauses.pause()),
              QStringLiteral("survived"));
    EXPECT_EQ(pauses.total, std::chrono::milliseconds(7000));
    EXPECT_EQ(recorder.signalsTo(orphan.pid()), (QList<int>{SIGTERM, SIGKILL}));
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
    EXPECT_TRUE(log().contains("  app  I  motor orfan: NU s-a oprit"));
    // DV-191 stands for a successful stop, so a survivor must not produce it.
    EXPECT_FALSE(codes().contains("DV-191"));
}

TEST_F(EngineOrphanTest, NoSigkillOnceThePidMayBelongToAnotherProgram) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000\n*\tignore-sigterm\t1");
    Orphan orphan;
    ASSERT_EQ(waitForRunLock(), orphan.pid());
    // Put in place right before reap(), so that the reaper's first reading is the real one and
    // passes the identity checks.
    ReusedPid reused(orphan.pid());
    CountedPauses pauses;
    EXPECT_EQ(EngineOrphan::reap(EngineOrphan::defaultHint(), pauses.pause()),
              QStringLiteral("survived"));
    // The reading before SIGKILL shows another start time, so the second signal is withheld
    // although the engine still runs.
    EXPECT_EQ(recorder.signalsTo(orphan.pid()), QList<int>{SIGTERM});
}

TEST_F(EngineOrphanTest, OnlyOurOwnEngineIsStopped) {
    RecordingSignals recorder;
    ScopedEnv faults("DOVANE_FAULTS", "*\tdelay\t60000");
    Orphan orphan;
    ASSERT_EQ(waitForRunLock(), orphan.pid());
    // The orphan is genuine and its parent is dead; the hint, which is missing from its command
    // line, is what spares it.
    EXPECT_EQ(EngineOrphan::reap(QStringLiteral("other.applescript")), QStringLiteral("not-ours"));
    // Without an engine script there is no hint: nothing can be told apart, nothing is stopped.
    EXPECT_EQ(EngineOrphan::reap(QString()), QStringLiteral("not-ours"));
    EXPECT_TRUE(recorder.signalsTo(orphan.pid()).isEmpty());
    EXPECT_TRUE(QFile::exists(Paths::runLock()));
    EXPECT_EQ(EngineOrphan::defaultHint(), QStringLiteral("engine.applescript"));
}
