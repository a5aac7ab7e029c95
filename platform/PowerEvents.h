#pragma once
#include "platform/Injectable.h"

#include <QDBusContext>
#include <QObject>
#include <QString>

namespace platform {

// The system's sleep and wake. Signals arrive on the main thread.
class PowerEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void sleeping(); // the system is about to sleep
    void woke();     // the system has woken up
};

// logind's PrepareForSleep on the system bus. Only the bus name's current owner of
// org.freedesktop.login1 is believed, so no other peer can fake a sleep. No bus: no events.
class LogindPowerEvents final : public PowerEvents, protected QDBusContext {
    Q_OBJECT
public:
    // `busName`: a connection made with QDBusConnection::connectToBus, empty for the system bus.
    explicit LogindPowerEvents(const QString& busName = {});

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
