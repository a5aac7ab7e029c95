/*
 * Turns the up and down arrow keys into signals and takes the keyboard focus when its token
 * changes.
 */
#include "archive/ArchiveKeys.h"

#include <QTimer>

void ArchiveKeys::setToken(int token) {
    if (token == token_) return;
    token_ = token;
    emit tokenChanged();
    if (token_ == lastToken_) return;
    lastToken_ = token_;
    // The window is tested when the timer fires, since the item may have left it by then.
    QTimer::singleShot(0, this, [this] {
        if (window()) forceActiveFocus(Qt::OtherFocusReason);
    });
}

void ArchiveKeys::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        emit up();
        break;
    case Qt::Key_Down:
        emit down();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}
