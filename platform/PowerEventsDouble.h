#pragma once
#include "platform/PowerEvents.h"

namespace platform {

// Sleep and wake on demand, installed for the double's lifetime.
class PowerEventsDouble final : public PowerEvents {
public:
    PowerEventsDouble() { PowerEventsSeam::set(this); }
    ~PowerEventsDouble() override { PowerEventsSeam::set(nullptr); }
    void sleep() { emit sleeping(); }
    void wake() { emit woke(); }
};

} // namespace platform
