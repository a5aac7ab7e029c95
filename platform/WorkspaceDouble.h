#pragma once
#include "platform/Workspace.h"

#include <QList>

namespace platform {

// Records what would have been opened and revealed; installed for its lifetime.
class WorkspaceDouble final : public Workspace {
public:
    WorkspaceDouble() { WorkspaceSeam::set(this); }
    ~WorkspaceDouble() override { WorkspaceSeam::set(nullptr); }

    void openFolder(const QString& folder) override { opened.append(folder); }
    void reveal(const QStringList& paths) override { revealed.append(paths); }

    QStringList opened;
    QList<QStringList> revealed;
};

} // namespace platform
