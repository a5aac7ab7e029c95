#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/Globals.h"
#include "ui/MainWindow.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    Globals::init();
    if (const auto status =
            CommandLine::run(CommandLine::choose(CommandLine::arguments(argc, argv))))
        return *status;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Dovane"));
    AppDelegate delegate(app);
    QQmlApplicationEngine engine;
    if (!Ui::loadMainWindow(engine, *gModel)) return 1;
    QGuiApplication::exec();
    return 0;
}
