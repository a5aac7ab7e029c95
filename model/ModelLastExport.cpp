#include "foundation/State.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Points the last export's record at `path` and checks it there.
void relocateTo(Model& m, QString path) {
    if (QFileInfo(path).isDir() && !path.endsWith(u'/')) path += u'/';
    State::set(QStringLiteral("lastExportRoot"), path);
    State::set(QStringLiteral("exportIgnoredRoot"), QString());
    ExportInfo last = m.lastExport();
    last.root = path;
    m.setLastExport(last);
    m.setExportState(ExportState::of(ExportState::Kind::unknown));
    m.checkExportLight(true);
}

} // namespace

void Model::relocateExport() {
    platform::OpenPanel::Request request;
    request.message = t(QStringLiteral("exp.choosePrompt"));
    request.prompt = t(QStringLiteral("ex.choose"));
    request.files = true;
    QPointer<Model> self(this);
    platform::openPanel().choose(request, [self](const std::optional<QString>& path) {
        if (self && path && !path->isEmpty()) relocateTo(*self, *path);
    });
}

void Model::ignoreExport() {
    State::set(QStringLiteral("exportIgnoredRoot"), lastExport().root);
    setExportState(ExportState::of(ExportState::Kind::ignored));
    buildAttention();
}

void Model::watchExport() {
    State::set(QStringLiteral("exportIgnoredRoot"), QString());
    setExportState(ExportState::of(ExportState::Kind::unknown));
    checkExportLight(true);
}

void Model::openExportFolder() {
    const QString root = lastExport().root;
    if (root.isEmpty()) return;
    QPointer<Model> self(this);
    // A disconnected network folder can hang the question; it is asked off the main thread.
    platform::offMain(
        nullptr, [root] { return QFileInfo(root).isDir(); },
        [self, root](bool isFolder) {
            if (!self || self->lastExport().root != root) return;
            self->setExportOpenFailed(!isFolder);
            if (isFolder) platform::workspace().openFolder(root);
        });
}
