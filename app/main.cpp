#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/Globals.h"
#include "ui/MainWindow.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Dovane"));
    AppDelegate delegate(app);
    QQmlApplicationEngine engine;
    if (!Ui::loadMainWindow(engine, *gModel)) return 1;
    QGuiApplication::exec();
    return 0;
}
