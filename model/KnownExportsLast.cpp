#include "foundation/State.h"
#include "model/FileManager.h"
#include "model/HistoryRows.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Points the last export's record at `path` and checks it there; its destination is that place
// now, as after a move through the program.
void relocateTo(KnownExports& x, QString path) {
    if (QFileInfo(path).isDir() && !path.endsWith(u'/')) path += u'/';
    ExportInfo last = x.lastExport();
    last.root = path;
    last.dest = HistoryRows::prettyPath(path);
    State::set(QStringLiteral("lastExportRoot"), path);
    State::set(QStringLiteral("lastExportDest"), last.dest);
    State::set(QStringLiteral("exportIgnoredRoot"), QString());
    x.setLastExport(last);
    x.setExportState(ExportState::of(ExportState::Kind::unknown));
    x.checkExportLight(true);
}

enum class Place { folder, file, gone };

Place placeOf(const QString& root) {
    const QFileInfo info(root);
    if (info.isDir()) return Place::folder;
    return info.isFile() ? Place::file : Place::gone;
}

// Folders open in the file manager; a packed export is shown selected in its folder, never
// opened by whatever program handles its type.
void show(Model& model, const QString& root, Place place) {
    if (place == Place::folder) FileManager::openFolder(model, root);
    if (place == Place::file) FileManager::reveal(model, {root});
}

} // namespace

void KnownExports::relocateExport() {
    platform::OpenPanel::Request request;
    request.message = model_.t(QStringLiteral("exp.choosePrompt"));
    request.prompt = model_.t(QStringLiteral("ex.choose"));
    request.files = true;
    QPointer<KnownExports> self(this);
    platform::openPanel().choose(request, [self](const std::optional<QString>& path) {
        if (self && path && !path->isEmpty()) relocateTo(*self, *path);
    });
}

void KnownExports::ignoreExport() {
    State::set(QStringLiteral("exportIgnoredRoot"), lastExport().root);
    setExportState(ExportState::of(ExportState::Kind::ignored));
    model_.health()->buildAttention();
}

void KnownExports::watchExport() {
    State::set(QStringLiteral("exportIgnoredRoot"), QString());
    setExportState(ExportState::of(ExportState::Kind::unknown));
    checkExportLight(true);
}

void KnownExports::openExportFolder() {
    const QString root = lastExport().root;
    if (root.isEmpty()) return;
    QPointer<KnownExports> self(this);
    // A disconnected network folder can hang the question; it is asked off the main thread.
    platform::offMain(
        nullptr, [root] { return placeOf(root); },
        [self, root](Place place) {
            if (!self || self->lastExport().root != root) return;
            self->setExportOpenFailed(place == Place::gone);
            show(self->model_, root, place);
        });
}

void KnownExports::openEarlierExport(const ExportInfo& e) {
    const QString root = e.root;
    if (root.isEmpty()) return;
    QPointer<KnownExports> self(this);
    platform::offMain(
        nullptr, [root] { return placeOf(root); },
        [self, root](Place place) {
            if (self) show(self->model_, root, place);
        });
}

void KnownExports::openArchive(const ExportInfo& e) {
    if (!e.root.isEmpty()) model_.openArchive(e.root);
}
