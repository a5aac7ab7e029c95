#pragma once
// Finding and clicking items of a real Qt Quick window as a user sees them: by object name or by
// the text they show, only where they are visible, through the whole visual tree (pop-ups and
// delegates included).
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace window_finder {

// Visible itself and inside visible parents.
inline bool shown(const QQuickItem* item) {
    return item && item->isVisible() && item->opacity() > 0;
}

inline void collect(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted,
                    QList<QQuickItem*>& out) {
    for (QQuickItem* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (wanted(child)) out << child;
        collect(child, wanted, out);
    }
}

// The visible items under `from` named `name`, in depth-first order.
inline QList<QQuickItem*> named(QQuickItem* from, const QString& name) {
    QList<QQuickItem*> out;
    collect(
        from, [&](QQuickItem* i) { return i->objectName() == name; }, out);
    return out;
}

inline QQuickItem* first(QQuickItem* from, const QString& name) {
    return named(from, name).value(0);
}

// The visible items under `from` whose "text" property is `text`.
inline QList<QQuickItem*> showing(QQuickItem* from, const QString& text) {
    QList<QQuickItem*> out;
    collect(
        from, [&](QQuickItem* i) { return i->property("text").toString() == text; }, out);
    return out;
}

// Clicks the middle of `item` with the left mouse button.
inline void click(QQuickWindow& window, QQuickItem* item) {
    const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    QCoreApplication::processEvents();
}

// Lets bindings, layouts and queued calls settle by drawing one frame.
inline void settle(QQuickWindow& window) {
    QCoreApplication::processEvents();
    window.grabWindow();
    QCoreApplication::processEvents();
}

// Scrolls the ListView `list` just far enough to show its row `index`, then lets it settle.
// The view's own call has no public C++ declaration, so it is named; false when it is missing.
inline bool scrollTo(QQuickItem& list, int index) {
    const bool called = QMetaObject::invokeMethod(&list, "positionViewAtIndex", Q_ARG(int, index),
                                                  Q_ARG(int, 1 /* ListView.Contain */));
    if (QQuickWindow* window = list.window()) settle(*window);
    return called;
}

} // namespace window_finder
