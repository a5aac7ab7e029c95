#include "platform/SignalSender.h"

#include "platform/ProcessTable.h"

#include <cerrno>
#include <csignal>

namespace platform {

int PosixSignalSender::send(qint64 pid, int signal) {
    // Never 0 or a negative id: those address process groups.
    if (pid < 1) return EINVAL;
    return ::kill(pid_t(pid), signal) == 0 ? 0 : errno;
}

bool processExists(qint64 pid) {
    if (pid < 1) return false;
    const int err = signalSender().send(pid, 0);
    // Signal 0 reaches a zombie too, yet it runs no more.
    return (err == 0 || err == EPERM) && !isZombie(pid);
}

} // namespace platform
