/*
 * Finds windows among the application's top-level ones, grabs them into image files and clicks
 * buttons by their text. Saving by title and pressing share one lookup, while the plain save takes
 * the first Quick window it meets, visible or not.
 */
#include "WindowShot.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// The first visible window with the title decides: if it is not a Quick window the result is null
// and the search ends.
QQuickWindow* titled(const QString& title) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == title)
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// Searches depth first, so a match inside an earlier child wins over a later sibling. The item
// passed in is not tested itself.
QQuickItem* buttonShowing(QQuickItem* under, const QString& text) {
    for (QQuickItem* child : under->childItems()) {
        if (child->inherits("QQuickAbstractButton") && child->property("text").toString() == text)
            return child;
        if (QQuickItem* found = buttonShowing(child, text)) return found;
    }
    return nullptr;
}

} // namespace

bool WindowShot::save(const QString& file) const {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            return quick->grabWindow().save(file);
    return false;
}

bool WindowShot::saveTitled(const QString& title, const QString& file) const {
    QQuickWindow* window = titled(title);
    return window && window->grabWindow().save(file);
}

bool WindowShot::press(const QString& title, const QString& text) const {
    QQuickWindow* window = titled(title);
    QQuickItem* button = window ? buttonShowing(window->contentItem(), text) : nullptr;
    if (!button) return false;
    // Scene coordinates are the window's own, which is what the simulated click expects.
    const QPointF centre = button->mapToScene({button->width() / 2, button->height() / 2});
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return true;
}
