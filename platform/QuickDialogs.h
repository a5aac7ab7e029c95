#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QObject;
class QQmlEngine;
class QWindow;

// What the platform's own Qt Quick dialogs (alerts, the folder chooser of last resort) share.
namespace platform {

struct AlertLook;

// The engine the dialogs are made with, alive as long as the application.
QQmlEngine& quickEngine();

// The window a dialog belongs to: the one with the focus, else the first one shown; or null.
QWindow* ownerWindow();

// Makes `dialog` transient for its owner window and centres it over it.
void placeOverOwner(QWindow& dialog);

// Hands the local path that `dialog` (with a `finished(url)` signal) answers to `done` once, none
// for a cancel, and then lets the dialog go.
void answerOnce(QObject& dialog, std::function<void(const std::optional<QString>&)> done);

// Makes the file or folder dialog of `qml` (a dialog with a `finished(url)` signal) with
// `properties`, over `owner` (a dialog asked again keeps the window it was first shown over),
// and opens it; hands the chosen local path to `done` once, none for a cancel or when there is no
// window to hold the dialog or it cannot be made. `name` is the address the dialog's source is
// known by.
void runPathDialog(const char* qml, const QString& name, QVariantMap properties, QWindow* owner,
                   std::function<void(const std::optional<QString>&)> done);

// Gives the controls of a dialog window made from QML the colours of `look`: its text and fields,
// its buttons, the default button in the accent colour.
void paintControls(QObject& dialog, const AlertLook& look);

} // namespace platform
