#include "WindowShot.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>

bool WindowShot::save(const QString& file) const {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            return quick->grabWindow().save(file);
    return false;
}
