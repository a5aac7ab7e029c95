#include "app/AppDelegate.h"

#include "app/Globals.h"
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "platform/QuitSignals.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

AppDelegate::AppDelegate(QGuiApplication& app) : QObject(&app) {
    auto* model = new Model(&app);
    gModel = model;
    model->startUp();
    connect(&app, &QCoreApplication::aboutToQuit, this, [] { Log::sessionEnd(); });
    // Runs once the event loop starts, after the main window was built.
    QTimer::singleShot(0, this, &AppDelegate::launched);
}

void AppDelegate::launched() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        window->raise();
        window->requestActivate();
    }
    platform::quitOnSignals([] { QCoreApplication::quit(); });
    Log::sessionStart();
    Engine::sleepGuard();
}
