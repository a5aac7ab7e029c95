#pragma once
#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <thread>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {

// Queues `call` on the main thread, to run unless the guarded context is gone by then.
template <class Call> void toMain(QPointer<QObject> guard, bool guarded, Call call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [guard, guarded, call = std::move(call)]() mutable {
            if (!guarded || guard) call();
        },
        Qt::QueuedConnection);
}

// The count of workers started and not yet ended, for the wait at quit.
void workerStarted();
void workerEnded();

// Ends the worker's count when the worker ends, whichever way.
struct WorkerMark {
    WorkerMark() = default;
    WorkerMark(const WorkerMark&) = delete;
    WorkerMark& operator=(const WorkerMark&) = delete;
    ~WorkerMark() { workerEnded(); }
};

} // namespace detail

// Waits up to `limit` for every worker started by offMain to end (its result posted). True when
// none runs any more. Called on quit, so no worker writes to a log or ledger during shutdown.
bool waitForWorkers(std::chrono::milliseconds limit);

// The one way blocking work leaves the main thread: `work` runs on a thread of its own (never a
// shared pool, so work that hangs on a dead volume or a stuck tool holds up nothing else), then
// `then` runs on the main thread with its result, unless `context` (when given) was destroyed
// meanwhile. Without an application the result is dropped. Any thread may call it.
template <class Work, class Then> void offMain(QObject* context, Work work, Then then) {
    detail::workerStarted(); // counted before the thread runs, so a wait never misses it
    std::thread([guard = QPointer<QObject>(context), guarded = context != nullptr,
                 work = std::move(work), then = std::move(then)]() mutable {
        const detail::WorkerMark mark;
        if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
            work();
            detail::toMain(guard, guarded, std::move(then));
        } else {
            detail::toMain(guard, guarded, [then = std::move(then), result = work()]() mutable {
                then(std::move(result));
            });
        }
    }).detach();
}

// Queues `call` on the main thread, after everything posted before it. Any thread may call it.
template <class Call> void onMain(Call call) {
    detail::toMain(nullptr, false, std::move(call));
}

} // namespace platform
