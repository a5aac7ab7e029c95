#pragma once
#include <QObject>

namespace platform {

// Gives `object` (with its children) to the application's main thread, so that its signals and
// timers run there even when it was created on a worker thread. Call it from the thread that
// owns the object; without an application it stays where it is.
void moveToMainThread(QObject* object);

} // namespace platform
