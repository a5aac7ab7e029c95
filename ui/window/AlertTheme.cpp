#include "ui/window/AlertTheme.h"

#include "platform/Alerts.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/ThemeColors.h"

#include <QPointer>
#include <QQmlEngine>

namespace Ui {

void useThemeForAlerts(QQmlEngine& engine) {
    platform::setAlertLook([engine = QPointer<QQmlEngine>(&engine)] {
        const ThemeColors theme(Appearance::shared());
        platform::AlertLook look;
        look.window = theme.bg();
        look.text = theme.fg();
        look.accent = theme.accent();
        look.onAccent = theme.onacc();
        look.button = theme.soft();
        look.warning = ThemeColors::warnDot();
        look.danger = theme.errText();
        if (engine) {
            const int typo = qmlTypeId("Dovane.Ui", 1, 0, "Typo");
            if (QObject* styles = engine->singletonInstance<QObject*>(typo))
                look.font = styles->property("body").value<QFont>();
        }
        return look;
    });
}

} // namespace Ui
