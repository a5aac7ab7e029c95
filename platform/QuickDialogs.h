#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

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

// Makes the file or folder dialog of `qml` (a dialog with a `finished(url)` signal) with
// `properties`, over the owner window, and opens it; hands the chosen local path to `done` once,
// none for a cancel or when there is no window to hold the dialog or it cannot be made. `name`
// is the address the dialog's source is known by.
void runPathDialog(const char* qml, const QString& name, QVariantMap properties,
                   std::function<void(const std::optional<QString>&)> done);

} // namespace platform
