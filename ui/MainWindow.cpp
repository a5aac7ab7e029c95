#include "ui/MainWindow.h"

#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace Ui {

bool loadMainWindow(QQmlApplicationEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Dovane/Ui/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace Ui
