#include "platform/Workspace.h"

#include "platform/ChildProcess.h"
#include "platform/OffMain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

// As long as the desktop's opener is given to say whether a handler took the path; one that is
// still busy by then is a handler at work.
constexpr std::chrono::milliseconds kOpenerAnswer{3000};

// Opens `path` with the desktop's opener, which answers whether a handler took it: its exit
// status, or true when it still runs after a moment. None without an opener.
std::optional<bool> openWithOpener(const QString& path) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return std::nullopt;
    ChildProcess child({opener, {path}, std::nullopt});
    if (!child.start()) return false;
    bool busy = false;
    child.readAllOutput(kOpenerAnswer, &busy);
    child.wait();
    return busy || (!child.exitedBySignal() && child.terminationStatus() == 0);
}

// The opener may wait on a handler: asked off the main thread, answered on it.
void openLocal(const QString& path, Workspace::Done done) {
    offMain(
        nullptr, [path] { return openWithOpener(path); },
        [path, done = std::move(done)](std::optional<bool> opened) {
            // Without the desktop's opener, Qt's own services try; false when they cannot.
            if (!opened) opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            if (done) done(*opened);
        });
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
