/*
 * Spawns a child with its output on a pipe, drains the pipe and reaps the child while other
 * threads may signal it. start() keeps the read end, readOutput() takes it over and closes it, and
 * wait() stores the status that the getters report. One mutex covers pid_ and reaped_, so a signal
 * is sent only while the pid still belongs to the child. Output is read before wait(), because a
 * child blocked on a full pipe would not exit.
 */
#include "platform/ChildProcess.h"

#include "platform/SignalSender.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// Keeps the encoded strings alive for the char* array that exec needs.
class CStringArray {
public:
    explicit CStringArray(const QStringList& items) {
        bytes_.reserve(items.size());
        for (const QString& item : items)
            bytes_.push_back(QFile::encodeName(item));
        // Pointers are taken in a second pass, once bytes_ has all its elements. An empty list
        // still yields the closing null.
        for (QByteArray& b : bytes_)
            pointers_.push_back(b.data());
        pointers_.push_back(nullptr);
    }
    char** data() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char*> pointers_;
};

QString describe(const QString& executable, int err) {
    return executable + QStringLiteral(": ") +
           QString::fromStdString(std::generic_category().message(err));
}

int spawn(const ProcessSpec& spec, int outFd, pid_t* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 leaves descriptor 1 without close-on-exec, so the child keeps this copy of the write
    // end while both original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    // The child starts with no blocked and no ignored signals, whatever this thread has.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    QStringList argv{spec.executable};
    argv += spec.arguments;
    CStringArray args(argv);
    // A given but empty list means an empty environment; only an absent one passes on environ.
    std::optional<CStringArray> env;
    if (spec.environment) env.emplace(*spec.environment);
    const QByteArray path = QFile::encodeName(spec.executable);
    const int err = posix_spawn(pid, path.constData(), &actions, &attr, args.data(),
                                env ? env->data() : environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return err;
}

} // namespace

ChildProcess::ChildProcess(ProcessSpec spec) : spec_(std::move(spec)) {}

// Closes the read end only if readOutput() has not taken it. The child is neither killed nor
// awaited here.
ChildProcess::~ChildProcess() {
    if (outFd_ >= 0) ::close(outFd_);
}

bool ChildProcess::start(QString* error) {
    // Held until the deferred signals are sent, so a concurrent signalWhenStarted() either joins
    // the queue before the launch or sends after it.
    std::lock_guard lock(mutex_);
    if (pid_ > 0) {
        if (error) *error = describe(spec_.executable, EALREADY);
        return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        if (error) *error = describe(spec_.executable, errno);
        return false;
    }
    // The parent's write end has to be closed after the spawn: while it stayed open, read() would
    // never report the end of the output.
    pid_t pid = 0;
    const int err = spawn(spec_, fds[1], &pid);
    ::close(fds[1]);
    if (err != 0) {
        ::close(fds[0]);
        launchFailed_ = true;
        deferred_.clear();
        if (error) *error = describe(spec_.executable, err);
        return false;
    }
    pid_ = pid;
    outFd_ = fds[0];
    for (const int deferred : deferred_)
        signalSender().send(pid_, deferred);
    deferred_.clear();
    return true;
}

QByteArray ChildProcess::readAllOutput() {
    return readOutput(std::nullopt, nullptr);
}

QByteArray ChildProcess::readAllOutput(std::chrono::milliseconds limit, bool* timedOut) {
    return readOutput(limit, timedOut);
}

QByteArray ChildProcess::readOutput(std::optional<std::chrono::milliseconds> limit,
                                    bool* timedOut) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit.value_or(std::chrono::milliseconds(0));
    if (timedOut) *timedOut = false;
    int fd;
    {
        // Taking the descriptor out makes this call its sole owner: a second read, or one before
        // start(), returns an empty array, and the destructor has nothing left to close.
        std::lock_guard lock(mutex_);
        fd = outFd_;
        outFd_ = -1;
    }
    QByteArray out;
    if (fd < 0) return out;
    char buffer[65536];
    for (;;) {
        if (limit) {
            // Rounded down to whole milliseconds: with 0.6 ms remaining, `left` is 0 and the limit
            // counts as passed without a poll.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{fd, POLLIN, 0};
            const int polled = left.count() > 0 ? ::poll(&ready, 1, int(left.count())) : 0;
            if (polled < 0 && errno == EINTR) continue;
            if (polled == 0) {
                if (timedOut) *timedOut = true;
                // The loop ends here rather than reading on to the end, since a grandchild that
                // inherited the pipe could hold it open after the kill.
                signal(SIGKILL);
                break;
            }
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return out;
}

void ChildProcess::wait() {
    qint64 pid;
    {
        std::lock_guard lock(mutex_);
        if (pid_ <= 0 || reaped_) return;
        pid = pid_;
    }
    // Wait for the exit without reaping, so the pid stays ours until the lock below is held.
    siginfo_t info{};
    // The mutex is free during this blocking call, so signal() still works meanwhile. WNOWAIT
    // leaves the exited child as a zombie, which keeps its pid taken.
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    int status = 0;
    pid_t done;
    while ((done = ::waitpid(pid_t(pid), &status, 0)) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    if (done < 0) {
        status_ = -1;
    } else if (WIFSIGNALED(status)) {
        // Death by SIGKILL gives 9 with bySignal_ true; exit code 9 gives 9 with bySignal_ false.
        // Callers need both values to tell them apart.
        status_ = WTERMSIG(status);
        bySignal_ = true;
    } else {
        status_ = WEXITSTATUS(status);
    }
}

bool ChildProcess::started() const {
    std::lock_guard lock(mutex_);
    return pid_ > 0;
}

bool ChildProcess::running() const {
    std::lock_guard lock(mutex_);
    return pid_ > 0 && !reaped_;
}

qint64 ChildProcess::pid() const {
    std::lock_guard lock(mutex_);
    return pid_;
}

int ChildProcess::terminationStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool ChildProcess::exitedBySignal() const {
    std::lock_guard lock(mutex_);
    return bySignal_;
}

bool ChildProcess::signal(int signal) {
    std::lock_guard lock(mutex_);
    if (pid_ <= 0 || reaped_) return false;
    return signalSender().send(pid_, signal) == 0;
}

bool ChildProcess::signalWhenStarted(int signal) {
    std::lock_guard lock(mutex_);
    if (reaped_ || launchFailed_) return false;
    if (pid_ <= 0) {
        deferred_.push_back(signal);
        return true;
    }
    return signalSender().send(pid_, signal) == 0;
}

std::optional<QByteArray> runForOutput(const ProcessSpec& spec, std::chrono::milliseconds limit) {
    ChildProcess child(spec);
    if (!child.start()) return std::nullopt;
    bool timedOut = false;
    QByteArray out = child.readAllOutput(limit, &timedOut);
    child.wait();
    // Exit status 0 without output gives an empty array, not nullopt; exit code 1 discards
    // whatever was written.
    if (timedOut || child.exitedBySignal() || child.terminationStatus() != 0) return std::nullopt;
    return out;
}

} // namespace platform
