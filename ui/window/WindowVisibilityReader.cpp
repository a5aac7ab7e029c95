/*
 * Turns window and application events into one yes-or-no answer, emitted only when it differs from
 * the last. Entering a window moves the event filter and connections onto it; these only trigger
 * report(), which reads the state afresh, so a repeated or late trigger does no harm.
 */
#include "ui/window/WindowVisibilityReader.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

WindowVisibilityReader::WindowVisibilityReader(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
    // Made inside a window: the base class placed it before this class's itemChange could hear
    // it, so look once the creator has connected.
    if (window())
        QMetaObject::invokeMethod(
            this, [this] { observe(window()); }, Qt::QueuedConnection);
}

WindowVisibilityReader::~WindowVisibilityReader() {
    unobserve();
}

void WindowVisibilityReader::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) observe(data.window);
}

void WindowVisibilityReader::observe(QWindow* window) {
    // Also runs when the item leaves a window for none, so the old window stops triggering
    // reports.
    unobserve();
    if (!window) {
        report();
        return;
    }
    observed_ = window;
    window->installEventFilter(this);
    const auto later = [this] { reportLater(); };
    connections_ << connect(window, &QWindow::visibleChanged, this, later)
                 << connect(window, &QWindow::windowStateChanged, this, later)
                 << connect(window, &QWindow::screenChanged, this, later)
                 << connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, later);
    report();
    // The window manager may map the window a moment after it was shown.
    QTimer::singleShot(300, this, &WindowVisibilityReader::report);
}

void WindowVisibilityReader::unobserve() {
    // The application outlives a window, so its connection must be dropped here, or each change of
    // window would add another.
    for (const QMetaObject::Connection& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    if (observed_) observed_->removeEventFilter(this);
    observed_.clear();
}

bool WindowVisibilityReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == observed_) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
            reportLater();
            break;
        default:
            break;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

void WindowVisibilityReader::reportLater() {
    // The event filter runs before the window handles the event: at Close it is still visible.
    // Queued, the report reads the state that results.
    QMetaObject::invokeMethod(this, &WindowVisibilityReader::report, Qt::QueuedConnection);
}

void WindowVisibilityReader::report() {
    const QWindow* w = window();
    const bool seen = w && w->isVisible() && w->visibility() != QWindow::Minimized &&
                      w->isExposed() &&
                      QGuiApplication::applicationState() != Qt::ApplicationHidden;
    // An empty last_ equals neither true nor false, so the first report is emitted even when
    // unseen. After that, reports of true, true, false emit only twice.
    if (last_ == seen) return;
    last_ = seen;
    emit visibilityChanged(seen);
}
