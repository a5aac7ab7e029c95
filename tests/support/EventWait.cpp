#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testing_support {

bool waitUntil(const std::function<bool()>& done, int ms) {
    constexpr int lookEveryMs = 2;
    QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        const qint64 left = deadline.remainingTime(); // -1: no limit
        look.start(int(left < 0 ? lookEveryMs : qMin<qint64>(lookEveryMs, left)));
        loop.exec();
        // Objects deleted later from this level would otherwise wait for a loop the test never
        // runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void runEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}

} // namespace testing_support
