#pragma once
#include "platform/Injectable.h"

#include <QDateTime>

namespace platform {

// The time the program reads. Tests replace it so stamps and delays are fixed.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0; // local time
    qint64 secsSinceEpoch() const { return now().toSecsSinceEpoch(); }
    qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

using ClockSeam = Injectable<Clock, SystemClock>;
inline Clock& clock() {
    return ClockSeam::get();
}

} // namespace platform
