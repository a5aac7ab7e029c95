#pragma once
#include "platform/Activation.h"

namespace platform {

// Activations as a test makes them; installed for the double's lifetime.
class ActivationDouble final : public Activation {
public:
    ActivationDouble() { ActivationSeam::set(this); }
    ~ActivationDouble() override { ActivationSeam::set(nullptr); }

    void activate() { emit activated(); }
};

} // namespace platform
