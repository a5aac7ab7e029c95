/*
 * Holds a settable time behind a mutex, so one thread can move it while others read it. The
 * constructor registers the object with the clock seam, and the destructor takes it out.
 */
#pragma once
#include "platform/Clock.h"

#include <QMutex>

// A clock that stands still until a test moves it; installed for its lifetime.
class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 14), QTime(9, 30)))
        : now_(std::move(start)) {
        platform::ClockSeam::set(this);
    }
    // Passes null, not the clock set before, so the lifetimes of two must not overlap.
    ~FakeClock() override { platform::ClockSeam::set(nullptr); }

    QDateTime now() const override {
        QMutexLocker lock(&mutex_);
        return now_;
    }
    void set(const QDateTime& t) {
        QMutexLocker lock(&mutex_);
        now_ = t;
    }
    void advanceSecs(qint64 s) {
        QMutexLocker lock(&mutex_);
        now_ = now_.addSecs(s);
    }
    void advanceMSecs(qint64 ms) {
        QMutexLocker lock(&mutex_);
        now_ = now_.addMSecs(ms);
    }

private:
    mutable QMutex mutex_;
    QDateTime now_;
};
