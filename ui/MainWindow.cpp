/*
 * Starts the QML interface: gives the engine its model, sets the root window's initial properties,
 * loads Main.qml and then themes the alerts.
 */
#include "ui/MainWindow.h"

#include "model/Model.h"
#include "ui/ModelSingleton.h"
#include "ui/window/AlertTheme.h"

#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dovane_UiPlugin)

namespace Ui {

bool loadMainWindow(QQmlApplicationEngine& engine, Model& model, double layoutHeight) {
    provideModel(engine, model);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties(
        {{QStringLiteral("layoutHeight"), layoutHeight},
         {QStringLiteral("nativeFrame"),
          qEnvironmentVariable("DOVANE_NATIVE_DECORATIONS") == QLatin1String("1")}});
    engine.load(QUrl(QStringLiteral("qrc:/Dovane/Ui/Main.qml")));
    // load returns no result; an empty list of root objects is how a failure shows.
    if (engine.rootObjects().isEmpty()) return false;
    useThemeForAlerts(engine);
    return true;
}

} // namespace Ui
