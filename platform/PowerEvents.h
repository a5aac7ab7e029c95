#pragma once
#include "platform/Injectable.h"
#include "platform/LogindInhibit.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// The system's sleep and wake. Signals arrive on the main thread.
class PowerEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Holds a coming sleep back (for a few seconds at most) until the hold is released, so that
    // work can be put in a safe state once `sleeping` arrives. Never blocks; never null.
    virtual std::unique_ptr<Inhibition> delaySleep(const QString& reason) = 0;

signals:
    void sleeping(); // the system is about to sleep
    void woke();     // the system has woken up
};

// logind's PrepareForSleep on the system bus. Only the bus name's current owner of
// org.freedesktop.login1 is believed, so no other peer can fake a sleep. The delay is logind's
// "sleep" inhibitor in "delay" mode. No bus: no events, and delays that do nothing.
class LogindPowerEvents final : public PowerEvents, protected QDBusContext {
    Q_OBJECT
public:
    // `busName`: a connection made with QDBusConnection::connectToBus, empty for the system bus.
    explicit LogindPowerEvents(const QString& busName = {});
    std::unique_ptr<Inhibition> delaySleep(const QString& reason) override;

private slots:
    void prepareForSleep(bool starting);

private:
    QString busName_;
};

using PowerEventsSeam = Injectable<PowerEvents, LogindPowerEvents>;
inline PowerEvents& powerEvents() {
    return PowerEventsSeam::get();
}

} // namespace platform
