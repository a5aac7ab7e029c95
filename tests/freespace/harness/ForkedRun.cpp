/*
 * Forks a process for a piece of work and turns the way it ended into an Ending. The constructor
 * returns in the parent alone, because the child leaves through _exit. After that wait(), or else
 * the destructor, collects the child, and reaped_ keeps either from doing so twice.
 */
#include "tests/freespace/harness/ForkedRun.h"

#include "tests/freespace/harness/KillSwitch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace crash {

QString endingText(Ending ending) {
    switch (ending) {
    case Ending::finished:
        return QStringLiteral("finished");
    case Ending::killed:
        return QStringLiteral("killed");
    case Ending::failed:
        break;
    }
    return QStringLiteral("failed");
}

ForkedChild::ForkedChild(const std::function<void()>& work) {
    // Empties the stdio buffers before they are duplicated, or a flush in the child would write
    // the parent's pending output a second time.
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ != 0) return;
    int status = 0;
    try {
        work();
    } catch (...) {
        status = 1;
    }
    ::_exit(status);
}

ForkedChild::~ForkedChild() {
    if (pid_ > 0 && !reaped_) {
        kill();
        wait();
    }
}

void ForkedChild::kill() {
    if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

Ending ForkedChild::wait() {
    // After a failed fork pid_ is -1 and ending_ still has its initial value, failed.
    if (pid_ <= 0 || reaped_) return ending_;
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // Set even when waitpid fails, so that no later kill() signals a pid the system may have given
    // to another process.
    reaped_ = true;
    if (waited != pid_)
        ending_ = Ending::failed;
    else if (WIFSIGNALED(status))
        ending_ = Ending::killed;
    else if (!WIFEXITED(status))
        ending_ = Ending::failed;
    else if (WEXITSTATUS(status) == 0)
        ending_ = Ending::finished;
    else
        ending_ = WEXITSTATUS(status) == kKilled ? Ending::killed : Ending::failed;
    return ending_;
}

Ending runForked(const std::function<void()>& work) {
    return ForkedChild(work).wait();
}

} // namespace crash
