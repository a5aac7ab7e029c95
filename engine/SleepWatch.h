#pragma once
#include <QMetaObject>

#include <functional>

// Calls onSleep when the system is about to sleep and onWake when it has woken, both on the main
// thread, until the watch is destroyed.
class SleepWatch {
public:
    SleepWatch(std::function<void()> onSleep, std::function<void()> onWake);
    ~SleepWatch();
    SleepWatch(const SleepWatch&) = delete;
    SleepWatch& operator=(const SleepWatch&) = delete;

private:
    QMetaObject::Connection tokens_[2];
};
