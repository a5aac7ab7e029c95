#pragma once

class QQmlEngine;

namespace Ui {

// Alerts take the theme's colours and text font of the moment, read through `engine`'s text
// styles while it lives. Call it once the engine has loaded the screens' module.
void useThemeForAlerts(QQmlEngine& engine);

} // namespace Ui
