#include "platform/Workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

// False when no handler for file URLs could be started.
void openLocal(const QString& path, const Workspace::Done& done) {
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (done) done(opened);
}

} // namespace

void DesktopWorkspace::openFolder(const QString& folder, Done done) {
    openLocal(folder, done);
}

void DesktopWorkspace::openFile(const QString& file, Done done) {
    openLocal(file, done);
}

void DesktopWorkspace::reveal(const QStringList& paths, Done done) {
    if (paths.isEmpty()) {
        if (done) done(false);
        return;
    }
    const QString fallback = QFileInfo(paths.first()).path();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(fallback, std::move(done));
        return;
    }
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(path).toString());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, fallback, done](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         if (w->isError())
                             openFolder(fallback, done);
                         else if (done)
                             done(true);
                     });
}

} // namespace platform
