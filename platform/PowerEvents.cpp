/*
 * Turns logind's PrepareForSleep signal into sleeping() and woke(). The constructor subscribes to
 * it, prepareForSleep asks the bus who owns logind's name, and the answer decides whether anything
 * is emitted. Sleep delays go through logindInhibit with the same bus name.
 */
#include "platform/PowerEvents.h"

#include "platform/MainThread.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {
namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");

QDBusConnection busFor(const QString& name) {
    // QDBusConnection(name) only looks up a connection, so one of that name must already have been
    // made.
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

std::unique_ptr<Inhibition> LogindPowerEvents::delaySleep(const QString& reason) {
    return logindInhibit(busName_, QStringLiteral("sleep"), reason, QStringLiteral("delay"));
}

void LogindPowerEvents::prepareForSleep(bool starting) {
    // The match rule already names logind; the sender is checked again against its owner, asked
    // without blocking the main thread.
    if (!calledFromDBus()) return;
    // Read now, because the message is at hand only during the call from D-Bus, and the owner's
    // answer comes later.
    const QString sender = message().service();
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << login1;
    auto* watcher = new QDBusPendingCallWatcher(connection().asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, sender, starting] {
        watcher->deleteLater();
        const QDBusPendingReply<QString> owner = *watcher;
        // GetNameOwner answers with a unique name such as :1.5, the form a signal's sender has
        // too, so the two compare directly.
        if (owner.isError() || owner.value().isEmpty() || owner.value() != sender) return;
        if (starting)
            emit sleeping();
        else
            emit woke();
    });
}

} // namespace platform
