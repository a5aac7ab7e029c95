#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Blocking work started on a thread of its own, never a shared pool, so work that hangs on a
// dead volume cannot starve anything else. The caller waits for the result with a time limit;
// work that outlives every wait keeps running and its result is dropped.
template <class T> class OwnThread {
public:
    explicit OwnThread(std::function<T()> work) : state_(std::make_shared<State>()) {
        std::thread([state = state_, work = std::move(work)] {
            T value = work();
            std::lock_guard lock(state->mutex);
            state->value = std::move(value);
            state->done.notify_all();
        }).detach();
    }

    // The result once it is there, or none when `limit` passed first.
    std::optional<T> waitFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(state_->mutex);
        state_->done.wait_for(lock, limit, [&] { return state_->value.has_value(); });
        return state_->value;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<T> value;
    };
    std::shared_ptr<State> state_;
};
