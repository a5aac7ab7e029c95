#pragma once
#include <memory>
#include <mutex>

namespace Cleanup {

// A request to stop, shared by the one who raises it and the work off the main thread that
// reads it before each batch: the work holds the flag itself, never its owner.
class StopFlag {
public:
    bool isSet() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return v_;
    }
    void set() {
        const std::lock_guard<std::mutex> hold(lock_);
        v_ = true;
    }

private:
    mutable std::mutex lock_;
    bool v_ = false;
};

} // namespace Cleanup
