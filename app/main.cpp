#include "ui/MainWindow.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Dovane"));
    QQmlApplicationEngine engine;
    if (!Ui::loadMainWindow(engine)) return 1;
    return QGuiApplication::exec();
}
