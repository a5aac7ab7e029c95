/*
 * Takes the program from its arguments to the event loop through a series of gates, each of which
 * can end the process: a command-line option, a missing display, another running instance, a main
 * window that fails to load. The globals come first because later steps read them, and
 * command-line options finish before the display and instance checks are reached.
 */
#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/Globals.h"
#include "foundation/ExclusiveLock.h"
#include "foundation/Paths.h"
#include "platform/WebSandbox.h"
#include "ui/MainWindow.h"
#include "ui/archive/ArchiveWindow.h"
#include "ui/freespace/FreeReviewWindow.h"
#include "ui/root/QuitGuard.h"
#include "ui/webview/WebViews.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QWindow>

#include <cstdio>

int main(int argc, char* argv[]) {
    Globals::init();
    const QStringList arguments = CommandLine::arguments(argc, argv);
    if (const auto status = CommandLine::run(CommandLine::choose(arguments))) return *status;
    if (const auto line =
            DisplayCheck::missing(QProcessEnvironment::systemEnvironment(), arguments)) {
        std::fwrite(line->constData(), 1, size_t(line->size()), stderr);
        return 1;
    }
    // One window per user: two would run removals, purges and restores on the same exports.
    Paths::ensure();
    // A local of main, so it lives until main returns and outlasts the event loop and the windows.
    const ExclusiveLock instance(Paths::instanceLock());
    if (instance.busy()) {
        std::fputs("Dovane is already open.\n", stderr);
        return 1;
    }
    platform::keepWebSandbox();
    Ui::prepareWebViews();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Dovane"));
    // Its constructor sets gModel, which is dereferenced from here on. It is also a child of app:
    // declared later, it is destroyed first and leaves the parent's list, so app does not delete
    // it again.
    AppDelegate delegate(app);
    QQmlApplicationEngine engine;
    if (!Ui::loadMainWindow(engine, *gModel, gWindowH)) return 1;
    auto* window = qobject_cast<QWindow*>(engine.rootObjects().constFirst());
    if (!window) return 1;
    // The second windows close with the main one (the quit guard closes them).
    ArchiveWindow archive(engine);
    // The objects made after the engine are destroyed before it, in reverse order, so the
    // references they were given stay valid throughout.
    gModel->setArchiveDoor(archive.door());
    const QuitGuard guard(*window, *gModel);
    FreeReviewWindow review(engine, *gModel);
    QGuiApplication::exec();
    return 0;
}
