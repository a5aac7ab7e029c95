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

enum class Place { folder, file, gone };

Place placeOf(const QString& root) {
    const QFileInfo info(root);
    if (info.isDir()) return Place::folder;
    return info.isFile() ? Place::file : Place::gone;
}

// Folders open in the file manager; a packed export is shown selected in its folder, never
// opened by whatever program handles its type.
void show(const QString& root, Place place) {
    if (place == Place::folder) platform::workspace().openFolder(root);
    if (place == Place::file) platform::workspace().reveal({root});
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
    health()->buildAttention();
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
        nullptr, [root] { return placeOf(root); },
        [self, root](Place place) {
            if (!self || self->lastExport().root != root) return;
            self->setExportOpenFailed(place == Place::gone);
            show(root, place);
        });
}

void Model::openEarlierExport(const ExportInfo& e) {
    const QString root = e.root;
    if (root.isEmpty()) return;
    platform::offMain(
        nullptr, [root] { return placeOf(root); }, [root](Place place) { show(root, place); });
}
