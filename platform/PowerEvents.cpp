#include "platform/PowerEvents.h"

#include "platform/MainThread.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace platform {
namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");

QDBusConnection busFor(const QString& name) {
    return name.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(name);
}

} // namespace

LogindPowerEvents::LogindPowerEvents(const QString& busName) : busName_(busName) {
    moveToMainThread(this);
    QDBusConnection bus = busFor(busName_);
    if (!bus.isConnected()) return;
    bus.connect(login1, QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                this, SLOT(prepareForSleep(bool)));
}

void LogindPowerEvents::prepareForSleep(bool starting) {
    // The match rule already names logind; the sender is checked again against its owner.
    if (!calledFromDBus()) return;
    QDBusConnectionInterface* names = connection().interface();
    if (!names) return;
    const QString owner = names->serviceOwner(login1).value();
    if (owner.isEmpty() || message().service() != owner) return;
    if (starting)
        emit sleeping();
    else
        emit woke();
}

} // namespace platform
