#include "app/AppDelegate.h"

#include "app/Globals.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/QuitSignals.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

// How long quitting waits for workers to end after their engines were cancelled.
constexpr std::chrono::milliseconds kWorkerWait{5000};

} // namespace

AppDelegate::AppDelegate(QGuiApplication& app) : QObject(&app) {
    auto* model = new Model(&app);
    gModel = model;
    model->startUp();
    connect(&app, &QCoreApplication::aboutToQuit, this, [] { shutDown(kWorkerWait); });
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
    if (gModel) gModel->guardSleep();
}

void AppDelegate::shutDown(std::chrono::milliseconds limit) {
    if (gModel) gModel->cancelAll();
    if (!platform::waitForWorkers(limit)) Log::i(QStringLiteral("închidere: lucrări încă în curs"));
    Log::sessionEnd();
}
