#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform {

// The desktop's panel for choosing an existing folder. Returns at once; `done` runs later on
// the main thread with the chosen path, or none when the user cancelled or no panel exists.
class OpenPanel {
public:
    using Done = std::function<void(const std::optional<QString>&)>;
    struct Request {
        QString message;
        QString prompt;             // the confirm button's text; empty: the panel's own
        bool files = false;         // files may be chosen besides folders
        bool createFolders = false; // the panel may offer to make a new folder
        QString startIn;            // the folder it opens in; empty: the home folder

        bool operator==(const Request&) const = default;
    };
    virtual ~OpenPanel() = default;
    virtual void choose(const Request& request, Done done) = 0;
    void chooseFolder(const QString& message, Done done) {
        Request request;
        request.message = message;
        choose(request, std::move(done));
    }
};

// The program's own folder chooser, a window in the look of its alerts over the window that has
// the focus: the chooser of last resort. Without a graphical application the answer is none.
class QuickFolderPanel final : public OpenPanel {
public:
    void choose(const Request& request, Done done) override;
};

// The freedesktop file-chooser portal over the session bus. The portal chooses either folders
// or files, never both: a request that allows files still asks for a folder, the usual answer.
// Where the desktop has no such service, the program's own folder chooser asks instead.
class PortalOpenPanel final : public OpenPanel {
public:
    void choose(const Request& request, Done done) override;

private:
    QuickFolderPanel fallback_;
};

using OpenPanelSeam = Injectable<OpenPanel, PortalOpenPanel>;
inline OpenPanel& openPanel() {
    return OpenPanelSeam::get();
}

} // namespace platform
