#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <functional>

namespace platform {

// Opening an application at the place where it lies, as the system's workspace does.
class AppLauncher {
public:
    virtual ~AppLauncher() = default;
    // Asks for the application at `location` to be opened; `done` is called once the request
    // was handled, successful or not, on a thread of the launcher's choice.
    virtual void open(const QString& location, std::function<void()> done) = 0;
};

// The simulated mail client starts when its facts file says so: running, launched now.
class MailClientLauncher final : public AppLauncher {
public:
    void open(const QString& location, std::function<void()> done) override;
};

using AppLauncherSeam = Injectable<AppLauncher, MailClientLauncher>;
inline AppLauncher& appLauncher() {
    return AppLauncherSeam::get();
}

} // namespace platform
