#include "export/ExportAdmin.h"
#include "foundation/ExportLocations.h"
#include "foundation/Log.h"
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
        if (self && path && !path->isEmpty()) self->relocateTo(*path);
    });
}

// The chosen place is where that export is now, for every list, the archive and free space,
// as after a move through the program; its destination is that place too. The chosen place may
// be on a slow volume and the record is synced, so both are done off the main thread.
void KnownExports::relocateTo(const QString& path) {
    const QString root = lastExport().root;
    platform::offMain(
        this,
        [path, root] {
            Relocation r{path, ExportLocations::current(root), true};
            if (QFileInfo(r.path).isDir() && !r.path.endsWith(u'/')) r.path += u'/';
            if (r.from.isEmpty() || r.from == ExportLocations::normalize(r.path))
                r.from.clear();
            else
                r.recorded = ExportAdmin::recordPlace(r.from, r.path);
            return r;
        },
        [this, root](const Relocation& r) { relocated(root, r); });
}

void KnownExports::relocated(const QString& root, const Relocation& r) {
    if (!r.recorded) {
        Log::i(QStringLiteral("export-moves.tsv nu a putut fi scris: ") + r.from +
               QStringLiteral(" → ") + r.path);
        model_.setErrorText(model_.t(QStringLiteral("exp.relocate.notRecorded")));
    }
    if (!r.from.isEmpty()) dropMovedNote(r.from);
    // A newer export that became the last one meanwhile stays the last one.
    if (lastExport().root == root) {
        ExportInfo last = lastExport();
        last.root = r.path;
        last.dest = HistoryRows::prettyPath(r.path);
        State::set(QStringLiteral("lastExportRoot"), r.path);
        State::set(QStringLiteral("lastExportDest"), last.dest);
        State::set(QStringLiteral("exportIgnoredRoot"), QString());
        setLastExport(last);
        setExportState(ExportState::of(ExportState::Kind::unknown));
        checkExportLight(true);
    }
    // The earlier exports follow it: none stays behind at the place it left.
    model_.health()->refreshStatus();
}

void KnownExports::noteMoved(const QString& root, const QString& text) {
    movedRoot_ = ExportLocations::normalize(root);
    movedText_ = text;
    model_.setMessage(text);
}

void KnownExports::dropMovedNote(const QString& root) {
    if (movedRoot_.isEmpty() || ExportLocations::normalize(root) != movedRoot_) return;
    if (model_.message() == movedText_) model_.setMessage(std::nullopt);
    movedRoot_.clear();
    movedText_.clear();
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
