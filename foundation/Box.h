#pragma once
#include <atomic>
#include <mutex>
#include <utility>

// A cell shared by two operations on different threads (a stop request, a late answer).
// Hold it through a shared_ptr; every read and write is thread-safe.
template <class T> class Box {
public:
    explicit Box(T first) : v_(std::move(first)) {}

    T v() const {
        std::lock_guard lock(mutex_);
        return v_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        v_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T v_;
};

// Flags need no lock.
template <> class Box<bool> {
public:
    explicit Box(bool first) : v_(first) {}

    bool v() const { return v_.load(std::memory_order_acquire); }
    void set(bool value) { v_.store(value, std::memory_order_release); }

private:
    std::atomic<bool> v_;
};
