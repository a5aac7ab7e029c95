/*
 * Manages a QML window that is created on the first show() and reused afterwards. An event filter
 * records its geometry when it closes, and the next show() puts it back there. A shared set of the
 * windows made lets other code tell them from the main window.
 */
#include "ui/window/SecondWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>
#include <QSet>

namespace {

// Every second window made so far; main thread only.
QSet<const QWindow*>& made() {
    static QSet<const QWindow*> windows;
    return windows;
}

} // namespace

SecondWindow::SecondWindow(QQmlEngine& engine, QUrl component, QSize size, QVariantMap properties,
                           QObject* parent)
    : QObject(parent), engine_(engine), component_(std::move(component)), size_(size),
      properties_(std::move(properties)) {}

SecondWindow::~SecondWindow() {
    // Taken out of the set before deletion, so that no dangling pointer stays behind; data() is
    // null when no window exists.
    made().remove(window_.data());
    delete window_.data();
}

bool SecondWindow::show() {
    if (!window_) {
        QQmlComponent component(&engine_, component_);
        // Qt makes nothing of a component that did not load, and may crash trying.
        if (!component.isReady()) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        window_ = qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties_));
        // The cast also gives null when the component's root is not a QQuickWindow.
        if (!window_) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        made().insert(window_.data());
        window_->resize(size_);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size_);
            // Centres in the area free of panels: 400x300 in 1000x800 at the origin lands at (300,
            // 250).
            frame.moveCenter(screen->availableGeometry().center());
            window_->setPosition(frame.topLeft());
        }
        window_->installEventFilter(this);
    } else if (!window_->isVisible() && last_.isValid()) {
        // Only for a hidden window: one still shown keeps its place and is just raised.
        window_->setGeometry(last_);
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
    return true;
}

bool SecondWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close) {
        // Recorded while the window still has its geometry, before the close is carried out.
        last_ = window_->geometry();
        emit closing();
    }
    // False lets the event go on to the window, so the close proceeds.
    return false;
}

void SecondWindow::close() {
    if (window_ && window_->isVisible()) window_->close();
}

bool SecondWindow::owns(const QWindow* window) const {
    // The first test keeps a null argument from matching a window not yet made.
    return window_ && window == window_;
}

bool SecondWindow::anyOwns(const QWindow* window) {
    return window && made().contains(window);
}
