#pragma once
#include "platform/VolumeSpace.h"

#include <mutex>

namespace platform {

// Volumes for tests: answers the real file system's facts unless told otherwise, so a test can
// put two folders of one disk on "different volumes" or give a volume a chosen free space.
// Installed for its lifetime; safe to query from worker threads.
class VolumeSpaceDouble final : public VolumeSpace {
public:
    VolumeSpaceDouble() { VolumeSpaceSeam::set(this); }
    ~VolumeSpaceDouble() override { VolumeSpaceSeam::set(nullptr); }

    bool sameVolume(const QString& a, const QString& b) override {
        std::lock_guard lock(mutex_);
        return same_ ? *same_ : real_.sameVolume(a, b);
    }
    std::optional<qint64> freeBytes(const QString& path) override {
        std::lock_guard lock(mutex_);
        if (unknownFree_) return std::nullopt;
        return free_ ? free_ : real_.freeBytes(path);
    }

    void setSameVolume(std::optional<bool> same) {
        std::lock_guard lock(mutex_);
        same_ = same;
    }
    void setFreeBytes(std::optional<qint64> free) {
        std::lock_guard lock(mutex_);
        free_ = free;
    }
    void setFreeUnknown(bool unknown) {
        std::lock_guard lock(mutex_);
        unknownFree_ = unknown;
    }

private:
    std::mutex mutex_;
    LinuxVolumeSpace real_;
    std::optional<bool> same_;
    std::optional<qint64> free_;
    bool unknownFree_ = false;
};

} // namespace platform
