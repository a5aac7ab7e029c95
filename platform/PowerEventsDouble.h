#pragma once
#include "platform/InhibitionDouble.h"
#include "platform/PowerEvents.h"

namespace platform {

// Sleep and wake on demand, and a count of the sleep delays held; installed for the double's
// lifetime.
class PowerEventsDouble final : public PowerEvents {
public:
    PowerEventsDouble() { PowerEventsSeam::set(this); }
    ~PowerEventsDouble() override { PowerEventsSeam::set(nullptr); }
    void sleep() { emit sleeping(); }
    void wake() { emit woke(); }

    std::unique_ptr<Inhibition> delaySleep(const QString& reason) override {
        return delays_.take(reason);
    }
    int delaysHeld() const { return delays_.held(); }
    // The sleep watchers listening now.
    int listeners() const { return receivers(SIGNAL(sleeping())); }
    const QStringList& delayReasons() const { return delays_.reasons(); } // of every delay taken

private:
    InhibitionCounter delays_;
};

} // namespace platform
