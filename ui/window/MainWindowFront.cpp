/*
 * Raises the first top-level window that passes the filter, and does nothing if none does.
 */
#include "ui/window/MainWindowFront.h"

#include "ui/window/SecondWindow.h"

#include <QGuiApplication>
#include <QWindow>

namespace Ui {

void bringMainForward() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window->transientParent() || SecondWindow::anyOwns(window))
            continue;
        // Only for a minimised window, since showNormal() would also undo a maximised one.
        if (window->windowStates() & Qt::WindowMinimized) window->showNormal();
        window->raise();
        window->requestActivate();
        return;
    }
}

} // namespace Ui
