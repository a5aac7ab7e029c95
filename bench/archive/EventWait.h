#pragma once
// Waiting in the archive's benchmarks for work the archive model does off the main thread.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace bench_archive {

// Runs the event loop until `done` holds, looking every millisecond; the time it took in
// seconds.
inline double waitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    look.start();
    if (!done()) loop.exec();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace bench_archive
