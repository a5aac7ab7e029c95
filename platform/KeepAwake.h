#pragma once
#include "platform/Injectable.h"
#include "platform/LogindInhibit.h"

#include <QString>

#include <memory>

namespace platform {

// Holds off idle sleep while long work runs.
class KeepAwake {
public:
    // One held activity; destroying it lets the system sleep again.
    using Hold = Inhibition;
    virtual ~KeepAwake() = default;
    // Never null: without a way to hold the system awake the hold does nothing.
    virtual std::unique_ptr<Hold> begin(const QString& reason) = 0;
};

// logind's Inhibit("idle", ..., "block") on the system bus: idle sleep waits while the hold lives,
// a suspend the user asks for is never held up. Never blocks (see logindInhibit). No bus or a
// refusal: a hold that does nothing.
class LogindKeepAwake final : public KeepAwake {
public:
    // `busName`: a connection made with QDBusConnection::connectToBus, empty for the system bus.
    explicit LogindKeepAwake(QString busName = {}) : busName_(std::move(busName)) {}
    std::unique_ptr<Hold> begin(const QString& reason) override;

private:
    QString busName_;
};

using KeepAwakeSeam = Injectable<KeepAwake, LogindKeepAwake>;
inline KeepAwake& keepAwake() {
    return KeepAwakeSeam::get();
}

} // namespace platform
