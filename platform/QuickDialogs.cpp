#include "platform/QuickDialogs.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QWindow>

namespace platform {

QQmlEngine& quickEngine() {
    static QQmlEngine* shared = new QQmlEngine(qApp);
    return *shared;
}

QWindow* ownerWindow() {
    if (QWindow* focused = QGuiApplication::focusWindow()) return focused;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible()) return w;
    return nullptr;
}

void placeOverOwner(QWindow& dialog) {
    QWindow* owner = ownerWindow();
    if (!owner || owner == &dialog) return;
    dialog.setTransientParent(owner);
    const QRect over = owner->geometry();
    dialog.setPosition(over.x() + (over.width() - dialog.width()) / 2,
                       over.y() + (over.height() - dialog.height()) / 2);
}

} // namespace platform
