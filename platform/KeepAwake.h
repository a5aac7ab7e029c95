#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <memory>

namespace platform {

// Holds off idle sleep while long work runs.
class KeepAwake {
public:
    // One held activity; destroying it lets the system sleep again.
    class Hold {
    public:
        virtual ~Hold() = default;
    };
    virtual ~KeepAwake() = default;
    // Never null: without a way to hold the system awake the hold does nothing.
    virtual std::unique_ptr<Hold> begin(const QString& reason) = 0;
};

// logind's Inhibit("sleep:idle", ...) on the system bus: the descriptor it returns is kept open
// for as long as the hold lives. No bus or a refusal: a hold that does nothing.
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
