#pragma once
#include "platform/MountWatch.h"

namespace platform {

// Mount table changes as a test makes them; installed for the double's lifetime.
class MountWatchDouble final : public MountWatch {
public:
    MountWatchDouble() { MountWatchSeam::set(this); }
    ~MountWatchDouble() override { MountWatchSeam::set(nullptr); }

    void mountChanged() { emit changed(); }
};

} // namespace platform
