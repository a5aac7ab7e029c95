#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The desktop's panel for choosing an existing folder. Returns at once; `done` runs later on
// the main thread with the chosen folder, or none when the user cancelled or no panel exists.
class OpenPanel {
public:
    using Done = std::function<void(const std::optional<QString>&)>;
    virtual ~OpenPanel() = default;
    virtual void chooseFolder(const QString& message, Done done) = 0;
};

// The freedesktop file-chooser portal over the session bus.
class PortalOpenPanel final : public OpenPanel {
public:
    void chooseFolder(const QString& message, Done done) override;
};

using OpenPanelSeam = Injectable<OpenPanel, PortalOpenPanel>;
inline OpenPanel& openPanel() {
    return OpenPanelSeam::get();
}

} // namespace platform
