#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// What to start: an absolute executable, its arguments (without argv[0], which is the executable)
// and, when given, the whole environment as "NAME=value" entries; none inherits the program's.
struct ProcessSpec {
    QString executable;
    QStringList arguments;
    std::optional<QStringList> environment;
};

// One child process with its standard output on a pipe; standard input and standard error are
// the null device, so an unread pipe can never block the child.
//
// Usage: start(), readAllOutput() to the end, then wait(). Any thread may call signal() at any
// time: a signal goes to the child's pid only, and never once the child has been reaped, so it
// cannot reach a process that later got the same pid.
class ChildProcess {
public:
    explicit ChildProcess(ProcessSpec spec);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    const ProcessSpec& spec() const { return spec_; }

    // Launches the child. On failure returns false and describes the error in `error`.
    bool start(QString* error = nullptr);
    // Reads standard output to its end (the child closed it or exited).
    QByteArray readAllOutput();
    // The same, but once `limit` has passed the child is killed (SIGKILL) and what it wrote so
    // far is returned; `timedOut` tells which happened.
    QByteArray readAllOutput(std::chrono::milliseconds limit, bool* timedOut);
    // Blocks until the child has exited, then reaps it. Returns at once when not started.
    void wait();

    bool started() const;
    // Started and not yet reaped (a child that exited but is not reaped yet still counts).
    bool running() const;
    qint64 pid() const;
    // After wait(): the exit code, or the number of the signal that ended the child.
    int terminationStatus() const;
    bool exitedBySignal() const;

    // Sends `signal` to the child. False when not started, already reaped or refused.
    bool signal(int signal);
    // As signal(), but before start() the signal is kept and sent right after the launch, in
    // the order given. False once reaped or when the launch failed.
    bool signalWhenStarted(int signal);

private:
    QByteArray readOutput(std::optional<std::chrono::milliseconds> limit, bool* timedOut);

    const ProcessSpec spec_;
    mutable std::mutex mutex_; // guards the fields below against signal() from other threads
    qint64 pid_ = 0;
    bool reaped_ = false;
    int status_ = 0;
    bool bySignal_ = false;
    bool launchFailed_ = false;
    std::vector<int> deferred_; // signals asked for before the launch
    int outFd_ = -1;
};

// Runs the child to its end: its standard output when it started and exited with status 0 within
// `limit`; a child still running then is killed and gives none.
std::optional<QByteArray> runForOutput(const ProcessSpec& spec, std::chrono::milliseconds limit);

} // namespace platform
