#pragma once

class QQmlApplicationEngine;
class Model;

namespace Ui {

// Loads the main window into `engine`, its screens bound to `model`, laid out `layoutHeight`
// points high. DOVANE_NATIVE_DECORATIONS=1 keeps the window manager's frame. False when it did
// not load.
bool loadMainWindow(QQmlApplicationEngine& engine, Model& model, double layoutHeight);

} // namespace Ui
