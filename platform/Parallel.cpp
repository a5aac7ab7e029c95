/*
 * Runs work over a range of indexes on several threads, in two ways. forEachIndex lets its threads
 * draw indexes from one atomic counter until a call answers false. inOrder keeps a Window, whose
 * threads begin only what has been released, while the caller's thread releases, awaits and takes
 * the indexes in order.
 */
#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kMaxThreads = 8;

bool oneAfterAnother(qsizetype n, const std::function<void(qsizetype)>& work,
                     const std::function<bool(qsizetype)>& take,
                     const std::function<bool()>& more) {
    for (qsizetype i = 0; i < n; ++i) {
        if (more && !more()) return false;
        work(i);
        if (!take(i)) return false;
    }
    return true;
}

// Threads that run the indexes the caller releases, in release order, and record each end.
class Window {
public:
    // The threads start in the body, once every member that serve() uses has been built.
    Window(qsizetype n, int width, const std::function<void(qsizetype)>& work)
        : work_(work), ended_(size_t(n), 0), failures_(size_t(n)) {
        for (qsizetype t = 0; t < std::min<qsizetype>(width, n); ++t)
            threads_.emplace_back([this] { serve(); });
    }

    // Whatever ends the caller's loop, nothing released but not yet begun starts afterwards,
    // and everything begun has ended.
    ~Window() {
        {
            const std::lock_guard held(lock_);
            // Taking back what was not begun makes the two counts equal, so each thread leaves
            // serve() after its current index.
            released_ = begun_;
            closing_ = true;
        }
        handedOut_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    void release() {
        {
            const std::lock_guard held(lock_);
            ++released_;
        }
        handedOut_.notify_one();
    }

    // Waits for index i to end; its exception, if it threw.
    std::exception_ptr await(qsizetype i) {
        std::unique_lock held(lock_);
        finished_.wait(held, [&] { return ended_[size_t(i)] != 0; });
        return failures_[size_t(i)];
    }

private:
    void serve() {
        std::unique_lock held(lock_);
        for (;;) {
            handedOut_.wait(held, [&] { return begun_ < released_ || closing_; });
            // Nothing left to begin here means closing_ is set, since the wait ends for no other
            // reason.
            if (begun_ >= released_) return;
            const qsizetype i = begun_++;
            // Work runs without the lock, otherwise the indexes would run one at a time.
            held.unlock();
            std::exception_ptr failure;
            try {
                work_(i);
            } catch (...) {
                failure = std::current_exception();
            }
            held.lock();
            failures_[size_t(i)] = failure;
            ended_[size_t(i)] = 1;
            finished_.notify_all();
        }
    }

    const std::function<void(qsizetype)>& work_;
    std::mutex lock_;
    std::condition_variable handedOut_, finished_;
    qsizetype released_ = 0, begun_ = 0;
    bool closing_ = false;
    std::vector<char> ended_;
    std::vector<std::exception_ptr> failures_;
    std::vector<std::thread> threads_;
};

} // namespace

bool forEachIndex(qsizetype n, const std::function<bool(qsizetype)>& work) {
    std::atomic<qsizetype> next{0};
    std::atomic<bool> whole{true};
    auto run = [&] {
        // With n = 3 the counter gives out 0, 1 and 2 once each, and a thread that draws 3 or more
        // stops.
        for (qsizetype i; whole.load() && (i = next.fetch_add(1)) < n;)
            if (!work(i)) whole = false;
    };
    // hardware_concurrency() may answer 0, which the clamp raises to 1. The caller's thread counts
    // too, so 4 threads mean 3 helpers.
    const qsizetype threads = std::min<qsizetype>(
        std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxThreads), n);
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread& t : helpers)
        t.join();
    return whole;
}

bool inOrder(qsizetype n, int width, const std::function<void(qsizetype)>& work,
             const std::function<bool(qsizetype)>& take, const std::function<bool()>& more) {
    if (width <= 1 || n <= 1) return oneAfterAnother(n, work, take, more);
    Window window(n, width, work);
    qsizetype released = 0;
    bool stopped = false; // `more` said no
    for (qsizetype taken = 0; taken < n; ++taken) {
        // With a width of 3, indexes 0, 1 and 2 are released at first, and 3 only after 0 was
        // taken.
        while (!stopped && released < n && released - taken < width) {
            if (more && !more()) {
                stopped = true;
            } else {
                window.release();
                ++released;
            }
        }
        if (taken == released) return false;
        // The exception leaves through Window's destructor, which joins the threads first.
        if (const std::exception_ptr failure = window.await(taken)) std::rethrow_exception(failure);
        if (!take(taken)) return false;
    }
    return true;
}
