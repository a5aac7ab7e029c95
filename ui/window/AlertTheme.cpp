/*
 * Gives the platform's alerts a function that builds their look from the current theme. Colours
 * are read inside it, so each call sees the present appearance, while the font comes from a small
 * QML object kept by the engine.
 */
#include "ui/window/AlertTheme.h"

#include "platform/Alerts.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/ThemeColors.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

namespace Ui {

void useThemeForAlerts(QQmlEngine& engine) {
    // The text styles are a QML singleton: one small object reads the body style through it.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Dovane.Ui\nQtObject { readonly property font body: "
                      "Typo.body }",
                      QUrl(QStringLiteral("qrc:/Dovane/Ui/AlertFont.qml")));
    QPointer<QObject> styles = component.create();
    // The engine owns the object; once it is destroyed, the captured QPointer turns null and the
    // look keeps its default font.
    if (styles) styles->setParent(&engine);
    platform::setAlertLook([styles] {
        const ThemeColors theme(Appearance::shared());
        platform::AlertLook look;
        look.window = theme.bg();
        look.text = theme.fg();
        look.accent = theme.accent();
        look.onAccent = theme.onacc();
        look.button = theme.soft();
        look.warning = ThemeColors::warnDot();
        look.danger = theme.errText();
        if (styles) look.font = styles->property("body").value<QFont>();
        return look;
    });
}

} // namespace Ui
