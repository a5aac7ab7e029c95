#pragma once
#include "platform/Injectable.h"

#include <QObject>

#include <functional>
#include <memory>

// Delays and repeating timers of the models, on the main thread. Tests replace them with
// TimersDouble so nothing waits out a real delay.
class Ticker {
public:
    virtual ~Ticker() = default; // a destroyed ticker never fires again
    virtual void stop() = 0;
};

class Timers {
public:
    virtual ~Timers() = default;
    // Calls `fn` once after `ms` milliseconds, unless `owner` was destroyed by then.
    virtual void after(int ms, QObject* owner, std::function<void()> fn) = 0;
    // Calls `fn` every `ms` milliseconds while the ticker lives and `owner` exists.
    virtual std::unique_ptr<Ticker> every(int ms, QObject* owner, std::function<void()> fn) = 0;
};

class QtTimers final : public Timers {
public:
    void after(int ms, QObject* owner, std::function<void()> fn) override;
    std::unique_ptr<Ticker> every(int ms, QObject* owner, std::function<void()> fn) override;
};

using TimersSeam = platform::Injectable<Timers, QtTimers>;
inline Timers& timers() {
    return TimersSeam::get();
}
