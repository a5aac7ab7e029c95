#pragma once

class QQmlApplicationEngine;
class Model;

namespace Ui {

// Loads the main window into `engine`, its screens bound to `model`. False when it did not load.
bool loadMainWindow(QQmlApplicationEngine& engine, Model& model);

} // namespace Ui
