#pragma once

class QQmlApplicationEngine;

namespace Ui {

// Loads the main window into `engine`. False when it did not load.
bool loadMainWindow(QQmlApplicationEngine& engine);

} // namespace Ui
