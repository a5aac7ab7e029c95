#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The desktop's panel for choosing where a new file is saved, with a proposed name. Returns at
// once; `done` runs later on the main thread with the chosen file's path, or none when the user
// cancelled or no panel exists. The caller writes the file.
class SavePanel {
public:
    using Done = std::function<void(const std::optional<QString>&)>;
    // The question before a chosen name that is taken gets replaced, where the panel asks it
    // itself: in its texts "{f}" stands for the file's name and "{d}" for its folder's.
    struct ReplaceQuestion {
        QString title;
        QString text;
        QString replace;
        QString cancel;
        bool operator==(const ReplaceQuestion&) const = default;
    };
    struct Request {
        QString title;
        QString name;       // proposed in the name field
        QString folder;     // where the panel starts; the home folder when empty
        QString filterName; // the kind of file, as the panel names it ("CSV"); none when empty
        QString suffix;     // the only file suffix offered, without the dot ("csv")
        ReplaceQuestion replaceQuestion;
        bool operator==(const Request&) const = default;
    };
    virtual ~SavePanel() = default;
    virtual void save(const Request& request, Done done) = 0;
};

// Qt's own file dialog in its saving mode over the window that has the focus: the panel of last
// resort. With no window to hold it the answer is none.
class QuickSavePanel final : public SavePanel {
public:
    void save(const Request& request, Done done) override;
};

// The freedesktop file-chooser portal's save question over the session bus; where the desktop
// has no such service, Qt's own dialog asks instead.
class PortalSavePanel final : public SavePanel {
public:
    void save(const Request& request, Done done) override;

private:
    QuickSavePanel fallback_;
};

using SavePanelSeam = Injectable<SavePanel, PortalSavePanel>;
inline SavePanel& savePanel() {
    return SavePanelSeam::get();
}

} // namespace platform
