/*
 * Posts desktop notifications over D-Bus and plays sounds through an external player. post sends
 * its call without waiting, and the reply handler records the server's number under the caller's
 * id, so that a later post with that id replaces the notification on screen. Sounds take a
 * separate path, a detached process for each one.
 */
#include "platform/Notifications.h"

#include "platform/Install.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

namespace platform {
namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// Kept behind a shared pointer so that a reply handler can test whether the notifier still exists;
// the mutex covers the map.
struct DesktopNotifications::Shown {
    QMutex mutex;
    QHash<QString, uint> ids;
};

DesktopNotifications::DesktopNotifications(QString busName, QString soundPlayer)
    : busName_(std::move(busName)), soundPlayer_(std::move(soundPlayer)),
      shown_(std::make_shared<Shown>()) {}

QString DesktopNotifications::defaultSoundPlayer() {
    return QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
}

bool DesktopNotifications::available() const {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // Both sides are canonical, so symbolic links do not matter. The empty test is needed because
    // two unresolvable paths would compare equal.
    return !self.isEmpty() && self == QFileInfo(programExecutable()).canonicalFilePath();
}

bool DesktopNotifications::programInFront() const {
    // The cast fails for a null or non-GUI application, which then counts as not in front.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void DesktopNotifications::post(const QString& id, const QString& title, const QString& body) {
    QDBusConnection bus =
        busName_.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(busName_);
    if (!bus.isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, objectPath, service, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("suppress-sound"), true}};
    // The D-Bus signature follows from these argument types, so the uint id and the qint32 must
    // keep their widths. An id of 0 asks for a new notification, and -1 leaves the expiry time to
    // the server.
    call << QStringLiteral("Dovane") << shownId(id) << QString() << title << body << QStringList()
         << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [shown = std::weak_ptr<Shown>(shown_), id](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusPendingReply<uint> reply = *w;
                         // The weak pointer keeps a pending reply from extending the map's life;
                         // after the notifier is destroyed the reply is dropped.
                         const std::shared_ptr<Shown> s = shown.lock();
                         if (!s || reply.isError()) return;
                         QMutexLocker lock(&s->mutex);
                         // If the first post sent 0 and the server answered 7, the next post under
                         // this id sends 7.
                         s->ids.insert(id, reply.value());
                     });
}

uint DesktopNotifications::shownId(const QString& id) const {
    QMutexLocker lock(&shown_->mutex);
    return shown_->ids.value(id, 0);
}

void DesktopNotifications::play(const QString& sound) const {
    if (soundPlayer_.isEmpty()) return;
    QProcess player;
    player.setProgram(soundPlayer_);
    player.setArguments(
        {QStringLiteral("-i"), sound, QStringLiteral("-d"), QStringLiteral("Dovane")});
    // The player runs on by itself, so its streams are cut off from those of this process.
    player.setStandardInputFile(QProcess::nullDevice());
    player.setStandardOutputFile(QProcess::nullDevice());
    player.setStandardErrorFile(QProcess::nullDevice());
    // Detached, because the local QProcess is destroyed on return and would otherwise end the
    // player with it.
    player.startDetached();
}

void DesktopNotifications::playSound() {
    // "complete" is the sound theme's name for a finished task.
    play(QStringLiteral("complete"));
}

void DesktopNotifications::beep() {
    play(QStringLiteral("bell"));
}

} // namespace platform
