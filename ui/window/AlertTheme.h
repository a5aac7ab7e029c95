#pragma once

class QQmlEngine;

namespace Ui {

// Alerts take the theme's colours and text font of the moment, read through `engine`'s text
// styles while it lives.
void useThemeForAlerts(QQmlEngine& engine);

} // namespace Ui
