#pragma once
#include <QCoreApplication>
#include <QMetaObject>

#include <thread>

// Runs `work` on a thread of its own (file work may hang on a dead volume and must not hold a
// shared pool), then `then(result)` on the main thread. `then` always runs, even when its
// requester is gone, so paired requests such as keep-awake are always ended.
template <class Work, class Then> void offMainThread(Work work, Then then) {
    std::thread([work = std::move(work), then = std::move(then)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [then = std::move(then), result = std::move(result)]() mutable { then(result); },
            Qt::QueuedConnection);
    }).detach();
}

// Hands `step` to the main thread, after everything posted before it.
template <class Step> void onMainThread(Step step) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
}
