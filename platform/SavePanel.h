#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The desktop's panel for choosing where to save a file. Returns at once; `done` runs later on
// the main thread with the chosen path, or none when the user cancelled or no panel exists.
class SavePanel {
public:
    using Done = std::function<void(const std::optional<QString>&)>;
    struct Request {
        QString title;
        QString folder;     // where the panel starts
        QString fileName;   // the name it proposes
        QString filterName; // the kind of file, as the panel names it ("CSV")
        QString suffix;     // the only file suffix offered, without the dot ("csv")

        bool operator==(const Request&) const = default;
    };
    virtual ~SavePanel() = default;
    virtual void save(const Request& request, Done done) = 0;
};

// Qt's own file dialog over the window that has the focus, in its saving mode. With no window
// to hold it the answer is none.
class QuickSavePanel final : public SavePanel {
public:
    void save(const Request& request, Done done) override;
};

using SavePanelSeam = Injectable<SavePanel, QuickSavePanel>;
inline SavePanel& savePanel() {
    return SavePanelSeam::get();
}

} // namespace platform
