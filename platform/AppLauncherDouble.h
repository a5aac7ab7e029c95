#pragma once
#include "platform/AppLauncher.h"

#include <QStringList>

#include <mutex>

namespace platform {

// Records every launch request and completes it at once on the caller's thread; `onOpen` lets
// a test start the application. Installed for the double's lifetime.
class AppLauncherDouble final : public AppLauncher {
public:
    AppLauncherDouble() { AppLauncherSeam::set(this); }
    ~AppLauncherDouble() override { AppLauncherSeam::set(nullptr); }

    void open(const QString& location, std::function<void()> done) override {
        {
            std::lock_guard lock(mutex_);
            opened_.append(location);
        }
        if (onOpen) onOpen(location);
        done();
    }
    QStringList opened() {
        std::lock_guard lock(mutex_);
        return opened_;
    }

    std::function<void(const QString&)> onOpen;

private:
    std::mutex mutex_;
    QStringList opened_;
};

} // namespace platform
