#pragma once

class QQmlEngine;

namespace Ui {

// Gives `engine` a network that refuses every request, so nothing a screen shows (a mail's
// text, a name) can make it load from outside the machine. Local files and resources still load.
void refuseNetwork(QQmlEngine& engine);

} // namespace Ui
