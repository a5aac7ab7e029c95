#include "ui/MainWindow.h"

#include "model/Model.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace Ui {

bool loadMainWindow(QQmlApplicationEngine& engine, Model& model) {
    engine.rootContext()->setContextProperty(QStringLiteral("model"), &model);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Dovane/Ui/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace Ui
