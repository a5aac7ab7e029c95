#include "ui/MainWindow.h"

#include "model/Model.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace Ui {

bool loadMainWindow(QQmlApplicationEngine& engine, Model& model, double layoutHeight) {
    engine.rootContext()->setContextProperty(QStringLiteral("model"), &model);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties(
        {{QStringLiteral("layoutHeight"), layoutHeight},
         {QStringLiteral("nativeFrame"),
          qEnvironmentVariable("DOVANE_NATIVE_DECORATIONS") == QLatin1String("1")}});
    engine.load(QUrl(QStringLiteral("qrc:/Dovane/Ui/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace Ui
