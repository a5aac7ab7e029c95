/*
 * Hands folders and files to the desktop opener as local URLs, and reveals files by a call over
 * the session bus. Revealing falls back to opening a folder at two points: at once when there is
 * no bus, or later when the reply is an error. The callback travels along whichever path is taken,
 * so the one that ends the work reports the result.
 */
#include "platform/Workspace.h"

#include "platform/DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {

void openLocal(const QString& path, Workspace::Done done) {
    openWithDesktop(path, QUrl::fromLocalFile(path), std::move(done));
}

} // namespace

void DesktopWorkspace::openFolder(const QString& folder, Done done) {
    openLocal(folder, std::move(done));
}

void DesktopWorkspace::openFile(const QString& file, Done done) {
    openLocal(file, std::move(done));
}

void DesktopWorkspace::reveal(const QStringList& paths, Done done) {
    if (paths.isEmpty()) {
        if (done) done(false);
        return;
    }
    // The folder holding the first path: "/a/b.txt" gives "/a". Paths in other folders are not
    // covered by the fallback.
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
    // The watcher has no parent and deletes itself once the reply is in. The lambda keeps `this`
    // for the fallback, so the workspace must outlive the pending call.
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
