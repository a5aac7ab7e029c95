/*
 * Runs small shell scripts through the child process wrapper to fix its contract: how an end is
 * reported, how output is drained, which environment the child gets, and when a signal may be
 * sent. The usual order is start, read all output, then wait, because a child blocked on a full
 * pipe would never exit. Several tests use runToEnd() from the fixtures for that sequence; those
 * about signals and time limits drive the object directly.
 */
#include "platform/ChildProcess.h"
#include "tests/engine/EngineFixtures.h"

#include <gtest/gtest.h>

#include <csignal>

using platform::ChildProcess;

namespace {

// No environment is given, so the script inherits the one of the test process.
platform::ProcessSpec shell(const QString& script) {
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, std::nullopt};
}

} // namespace

TEST(ChildProcess, TerminationStatusIsExitCodeOrSignal) {
    struct Case {
        const char* script;
        int status;
        bool bySignal;
    };
    // SIGTERM is number 15, so "exit 15" and "kill -TERM $$" give the same status; only bySignal
    // tells them apart.
    const Case cases[] = {
        {"exit 0", 0, false},
        {"exit 3", 3, false},
        {"exit 15", 15, false},
        {"kill -TERM $$", SIGTERM, true},
        {"kill -KILL $$", SIGKILL, true},
    };
    for (const Case& c : cases) {
        const Finished f = runToEnd(shell(QString::fromLatin1(c.script)));
        EXPECT_EQ(f.status, c.status) << c.script;
        EXPECT_EQ(f.bySignal, c.bySignal) << c.script;
    }
}

TEST(ChildProcess, OutputLargerThanThePipeIsReadWhole) {
    // 300000 bytes exceed the usual pipe capacity of 64 KiB, so the child can finish only if the
    // parent reads while it runs.
    const Finished f = runToEnd(shell(QStringLiteral("head -c 300000 /dev/zero")));
    EXPECT_EQ(f.output.size(), 300000);
    EXPECT_EQ(f.status, 0);
}

TEST(ChildProcess, StandardErrorGoesNowhereAndCannotBlock) {
    // If standard error were an unread pipe, head would block on it and "done" would never be
    // printed.
    const Finished f = runToEnd(shell(QStringLiteral("head -c 1000000 /dev/zero >&2; echo done")));
    EXPECT_EQ(f.output, "done\n");
}

TEST(ChildProcess, EnvironmentIsInheritedOrReplacedWhole) {
    ScopedEnv inherited("DOVANE_CHILD_TEST", "from-parent");
    EXPECT_EQ(runToEnd(shell(QStringLiteral("printf %s \"$DOVANE_CHILD_TEST\""))).output,
              "from-parent");
    platform::ProcessSpec spec =
        shell(QStringLiteral("printf '%s|%s' \"$A\" \"$DOVANE_CHILD_TEST\""));
    // A given list replaces the environment instead of adding to it, so the variable set above
    // expands to nothing after the bar.
    spec.environment = QStringList{QStringLiteral("A=given")};
    EXPECT_EQ(runToEnd(spec).output, "given|");
}

TEST(ChildProcess, LaunchFailureIsDescribed) {
    ChildProcess child({QStringLiteral("/nonexistent/osascript"), {}, std::nullopt});
    QString error;
    EXPECT_FALSE(child.start(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("/nonexistent/osascript: ")))
        << error.toStdString();
    // The text must go on after the path and colon, so that the reason for the failure is not
    // lost.
    EXPECT_GT(error.size(), QStringLiteral("/nonexistent/osascript: ").size());
    EXPECT_FALSE(child.started());
    EXPECT_FALSE(child.signal(SIGTERM));
    child.wait(); // returns at once
}

// After reaping, the system may give the pid to another process. The recorder proves that the
// refused calls never reached the sender, not just that they returned false.
TEST(ChildProcess, NoSignalBeforeStartOrAfterReaping) {
    RecordingSignals recorder;
    ChildProcess child(shell(QStringLiteral("exit 0")));
    EXPECT_FALSE(child.signal(SIGTERM));
    ASSERT_TRUE(child.start());
    child.readAllOutput();
    child.wait();
    EXPECT_FALSE(child.running());
    EXPECT_FALSE(child.signal(SIGKILL));
    EXPECT_TRUE(recorder.sent().isEmpty());
}

TEST(ChildProcess, SignalReachesTheRunningChild) {
    // exec makes sleep take over the shell's pid. Without it the signal would end only the shell,
    // and sleep could keep the output pipe open and hold up the read for a minute.
    ChildProcess child(shell(QStringLiteral("exec sleep 60")));
    ASSERT_TRUE(child.start());
    EXPECT_TRUE(child.running());
    EXPECT_TRUE(child.signal(SIGTERM));
    child.readAllOutput();
    child.wait();
    EXPECT_TRUE(child.exitedBySignal());
    EXPECT_EQ(child.terminationStatus(), SIGTERM);
}

TEST(ChildProcess, RunForOutputAnswersOnlySuccess) {
    const std::chrono::seconds limit(20);
    EXPECT_EQ(platform::runForOutput(shell(QStringLiteral("echo hi")), limit), QByteArray("hi\n"));
    // Output followed by a failing exit status is dropped whole, so a caller never takes a partial
    // result for an answer.
    EXPECT_EQ(platform::runForOutput(shell(QStringLiteral("echo hi; exit 1")), limit),
              std::nullopt);
    EXPECT_EQ(platform::runForOutput({QStringLiteral("/nonexistent"), {}, std::nullopt}, limit),
              std::nullopt);
    // Out of time: killed, and no answer even though it wrote one.
    EXPECT_EQ(platform::runForOutput(shell(QStringLiteral("echo hi; exec sleep 60")),
                                     std::chrono::milliseconds(300)),
              std::nullopt);
}

TEST(ChildProcess, ALimitedReadKillsTheChildAndKeepsWhatCame) {
    const struct {
        const char* script;
        bool timedOut;
        QByteArray output;
    } cases[] = {
        {"printf early; exec sleep 60", true, "early"},
        {"printf done", false, "done"},
    };
    for (const auto& c : cases) {
        ChildProcess child(shell(QString::fromLatin1(c.script)));
        ASSERT_TRUE(child.start());
        // Starts as the opposite of the expected value, so the check passes only if the read
        // really writes the flag, in both directions.
        bool timedOut = !c.timedOut;
        EXPECT_EQ(child.readAllOutput(std::chrono::milliseconds(500), &timedOut), c.output)
            << c.script;
        child.wait();
        EXPECT_EQ(timedOut, c.timedOut) << c.script;
        // SIGKILL is expected exactly in the row that ran out of time; the other child must end by
        // itself.
        EXPECT_EQ(child.exitedBySignal() && child.terminationStatus() == SIGKILL, c.timedOut)
            << c.script;
    }
}

TEST(ChildProcess, ASignalDeferredBeforeStartReachesTheChildOnceStarted) {
    ChildProcess child(shell(QStringLiteral("exec sleep 60")));
    // True here means the signal was accepted for later, as there is no process yet; start() then
    // has to deliver it.
    EXPECT_TRUE(child.signalWhenStarted(SIGTERM));
    ASSERT_TRUE(child.start());
    child.readAllOutput();
    child.wait();
    EXPECT_TRUE(child.exitedBySignal());
    EXPECT_EQ(child.terminationStatus(), SIGTERM);
    EXPECT_FALSE(child.signalWhenStarted(SIGTERM)) << "never after reaping";

    ChildProcess failed({QStringLiteral("/nonexistent"), {}, std::nullopt});
    // A signal stored before a launch that fails has nobody to go to, and from then on further
    // requests are refused.
    EXPECT_TRUE(failed.signalWhenStarted(SIGSTOP));
    EXPECT_FALSE(failed.start());
    EXPECT_FALSE(failed.signalWhenStarted(SIGTERM)) << "a child that never started";
}
