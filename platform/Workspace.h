#pragma once
#include "platform/Injectable.h"

#include <QString>
#include <QStringList>

namespace platform {

// The desktop's file manager: opening a folder, showing files selected in their folders.
// Both return at once and never wait for the file manager.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual void openFolder(const QString& folder) = 0;
    virtual void reveal(const QStringList& paths) = 0;
};

// The freedesktop FileManager1 interface for revealing, else the folder holding the first path
// opened; folders are opened by the desktop's handler for file URLs.
class DesktopWorkspace final : public Workspace {
public:
    void openFolder(const QString& folder) override;
    void reveal(const QStringList& paths) override;
};

using WorkspaceSeam = Injectable<Workspace, DesktopWorkspace>;
inline Workspace& workspace() {
    return WorkspaceSeam::get();
}

} // namespace platform
