#pragma once
#include "platform/Workspace.h"

#include <QList>

namespace platform {

// Records what would have been opened and revealed, answering `works`; installed for its
// lifetime.
class WorkspaceDouble final : public Workspace {
public:
    WorkspaceDouble() { WorkspaceSeam::set(this); }
    ~WorkspaceDouble() override { WorkspaceSeam::set(nullptr); }

    void openFolder(const QString& folder, Done done = {}) override {
        opened.append(folder);
        if (done) done(works);
    }
    void openFile(const QString& file, Done done = {}) override {
        files.append(file);
        if (done) done(works);
    }
    void reveal(const QStringList& paths, Done done = {}) override {
        revealed.append(paths);
        if (done) done(works);
    }

    QStringList opened;
    QStringList files;
    QList<QStringList> revealed;
    bool works = true; // false: as when no file manager can be started
};

} // namespace platform
