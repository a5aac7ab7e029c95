#pragma once
#include "tests/support/EventWait.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

// The alert windows the platform shows, as a test finds them.
namespace alert_windows {

// The visible alert titled `title`, waited for up to 10 s; null when none shows.
inline QQuickWindow* shown(const QString& title) {
    QQuickWindow* window = nullptr;
    testing_support::waitUntil(
        [&] {
            for (QWindow* w : QGuiApplication::topLevelWindows())
                if (w->title() == title && w->isVisible()) {
                    window = qobject_cast<QQuickWindow*>(w);
                    return true;
                }
            return false;
        },
        10000);
    return window;
}

// Items made by a Repeater are visual children only, so the search follows the item tree.
inline QQuickItem* item(QQuickItem* under, const QString& name) {
    if (under->objectName() == name) return under;
    for (QQuickItem* child : under->childItems())
        if (QQuickItem* found = item(child, name)) return found;
    return nullptr;
}

inline QQuickItem* item(QQuickWindow* window, const QString& name) {
    return item(window->contentItem(), name);
}

} // namespace alert_windows
