#pragma once

class QQmlEngine;
class QWindow;

// What the platform's own Qt Quick dialogs (alerts, the folder chooser of last resort) share.
namespace platform {

// The engine the dialogs are made with, alive as long as the application.
QQmlEngine& quickEngine();

// The window a dialog belongs to: the one with the focus, else the first one shown; or null.
QWindow* ownerWindow();

// Makes `dialog` transient for its owner window and centres it over it.
void placeOverOwner(QWindow& dialog);

} // namespace platform
