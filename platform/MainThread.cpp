/*
 * Moves an object to the application's thread, skipping the call when it already lives there.
 */
#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

void moveToMainThread(QObject* object) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && object->thread() != app->thread()) object->moveToThread(app->thread());
}

} // namespace platform
