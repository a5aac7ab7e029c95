#pragma once
#include "platform/Injectable.h"

#include <QtGlobal>

namespace platform {

// Sends signals to single processes. Tests put a recording double in its place.
class SignalSender {
public:
    virtual ~SignalSender() = default;
    // 0 when the signal was delivered, else the errno value.
    virtual int send(qint64 pid, int signal) = 0;
};

class PosixSignalSender final : public SignalSender {
public:
    int send(qint64 pid, int signal) override;
};

using SignalSenderSeam = Injectable<SignalSender, PosixSignalSender>;
inline SignalSender& signalSender() {
    return SignalSenderSeam::get();
}

// Whether a process with this id exists: signal 0 succeeds, or fails only because the process
// belongs to someone else, and it has not exited awaiting its reaping (a zombie). Ids below 1
// never exist.
bool processExists(qint64 pid);

} // namespace platform
