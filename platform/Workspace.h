#pragma once
#include "platform/Injectable.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The desktop's file manager: opening a folder or a file (in its default application), showing
// files selected in their folders.
// Both return at once and never wait for the file manager; `done`, when given, learns later on
// the main thread whether anything could be opened, so a failure is never silent.
class Workspace {
public:
    using Done = std::function<void(bool opened)>;
    virtual ~Workspace() = default;
    virtual void openFolder(const QString& folder, Done done = {}) = 0;
    virtual void openFile(const QString& file, Done done = {}) = 0;
    virtual void reveal(const QStringList& paths, Done done = {}) = 0;
};

// The freedesktop FileManager1 interface for revealing, else the folder holding the first path
// opened. Folders and files are opened by the desktop's opener (xdg-open), which says whether a
// handler took them; without it, by Qt's desktop services.
class DesktopWorkspace final : public Workspace {
public:
    void openFolder(const QString& folder, Done done = {}) override;
    void openFile(const QString& file, Done done = {}) override;
    void reveal(const QStringList& paths, Done done = {}) override;
};

using WorkspaceSeam = Injectable<Workspace, DesktopWorkspace>;
inline Workspace& workspace() {
    return WorkspaceSeam::get();
}

} // namespace platform
