/*
 * Passes on only the change to the active state, and connects only if a QGuiApplication exists at
 * construction.
 */
#include "platform/Activation.h"

#include <QGuiApplication>

namespace platform {

GuiActivation::GuiActivation() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) emit activated();
    });
}

} // namespace platform
