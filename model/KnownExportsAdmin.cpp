/*
 * Moves and deletes exports, each as a chain of asynchronous steps: the user chooses or confirms,
 * a worker thread does the file work, and finishJob reports the outcome on the model. The
 * exportAdminBusy text is both what the user sees and the lock that keeps a second job out. It is
 * tested when the user asks and again just before the work starts, because panels and alerts leave
 * time for another job to begin. A deletion also holds it while the export's contents are being
 * counted.
 */
#include "engine/Awake.h"
#include "export/ExportAdmin.h"
#include "foundation/ByteCount.h"
#include "foundation/ExportLocations.h"
#include "freespace/CleanupFiles.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/Alerts.h"
#include "platform/OffMain.h"
#include "platform/OpenPanel.h"

#include <QFileInfo>
#include <QPointer>

namespace {

using Arg = std::pair<QString, QString>;

// QFileInfo gives an empty file name for a path that ends in a slash, so the path goes through
// trim first.
QString displayName(const QString& root) {
    return QFileInfo(ExportLocations::trim(root)).fileName();
}

// The end of a move or a deletion: the keep-awake request ends even when the model is gone.
void finishJob(const QPointer<Model>& self, const std::function<void(Model&)>& report) {
    Awake::end();
    if (!self) return;
    // The lock is released before the report and the refresh, so whatever these trigger already
    // sees the job as over.
    self->exports()->setExportAdminBusy(std::nullopt);
    report(*self);
    self->health()->refreshStatus();
    // The check follows the last export the refresh finds, never the one it replaces.
    self->health()->whenEventsRead([self] {
        // Tested again, since the model can go away while the events are being read.
        if (self) self->exports()->checkExportLight(true);
    });
}

void startMove(Model& m, const QString& root, const QString& name, const QString& folder) {
    // Another job may have begun while the folder panel or the alert was open.
    if (m.exports()->exportAdminBusy()) return;
    m.setErrorText(std::nullopt);
    m.setMessage(std::nullopt);
    m.exports()->setExportAdminBusy(m.t(QStringLiteral("ea.moving"), {Arg{"n", name}}));
    m.closeArchiveIfShowing(root);
    Awake::begin(QStringLiteral("Mutare export Dovane"));
    QPointer<Model> self(&m);
    const auto progress = [self, name](int copied, int total) {
        // Progress is reported from the worker, so it hops to the main thread, where the model may
        // be tested and changed.
        platform::onMain([self, name, copied, total] {
            // A report can arrive after finishJob has cleared the busy text. Setting it again then
            // would leave the lock on with no job left to release it.
            if (!self || !self->exports()->exportAdminBusy()) return;
            self->exports()->setExportAdminBusy(
                self->t(QStringLiteral("ea.moving.n"),
                        {Arg{"n", name}, Arg{"d", self->num(copied)}, Arg{"t", self->num(total)}}));
        });
    };
    // The completion must reach finishJob even when the model is gone, or the keep-awake request
    // would stay on; so no context object is given and the model is held through a guarded
    // pointer.
    platform::offMain(
        nullptr, [root, folder, progress] { return ExportAdmin::move(root, folder, progress); },
        [self, name](const ExportAdmin::MoveOutcome& out) {
            finishJob(self, [&](Model& model) {
                if (!out.ok) {
                    model.setErrorText(model.t(out.error));
                    return;
                }
                // The message names the folder that now holds the export, not the export itself:
                // for "/Volumes/A/Export" that is "/Volumes/A".
                const QString holder = QFileInfo(ExportLocations::trim(out.newRoot)).path();
                QString text =
                    model.t(QStringLiteral("ea.moved"), {Arg{"n", name}, Arg{"d", holder}});
                // The note is joined on before noteMoved gets the text, because dropMovedNote
                // later compares the shown message with the whole of it.
                if (!out.note.isEmpty()) text += u' ' + model.t(out.note, {Arg{"e", out.noteArg}});
                model.exports()->noteMoved(out.newRoot, text);
            });
        });
}

void confirmMove(Model& m, const QString& root, const QString& name, const QString& folder) {
    platform::Alert alert;
    alert.title = m.t(QStringLiteral("ea.move.title"), {Arg{"n", name}});
    alert.text = m.t(QStringLiteral("ea.move.body"), {Arg{"d", folder}});
    alert.buttons = {m.t(QStringLiteral("ea.move.confirm")), m.t(QStringLiteral("nav.cancel"))};
    QPointer<Model> self(&m);
    platform::alerts().show(alert, [self, root, name, folder](const platform::AlertAnswer& a) {
        if (self && a.button == 0) startMove(*self, root, name, folder);
    });
}

// The dependency warning has three cases: no count gives the "unknown" warning, 0 gives none, and
// 12 gives the warning with that number. The line about typing closes the text in each case.
QString deleteText(const Model& m, const ExportAdmin::DeleteInfo& info) {
    QString text = m.t(QStringLiteral("ea.delete.body"),
                       {Arg{"f", m.num(info.files)}, Arg{"s", fileSizeText(info.bytes)}});
    // A ledger that cannot be read may hide any number of them: the warning is never left out.
    if (!info.removedFromOutlook)
        text += QStringLiteral("\n\n") + m.t(QStringLiteral("ea.delete.unknown"));
    else if (*info.removedFromOutlook > 0)
        text += QStringLiteral("\n\n") + m.t(QStringLiteral("ea.delete.depends"),
                                             {Arg{"n", m.num(*info.removedFromOutlook)}});
    return text + QStringLiteral("\n\n") + m.t(QStringLiteral("ea.delete.type"));
}

void startDelete(Model& m, const QString& root, const QString& name, const QString& typed) {
    if (m.exports()->exportAdminBusy()) return; // another job began while the alert was open
    // The old messages need no clearing here: deleteExport did that before the count began.
    m.exports()->setExportAdminBusy(m.t(QStringLiteral("ea.deleting"), {Arg{"n", name}}));
    m.closeArchiveIfShowing(root);
    Awake::begin(QStringLiteral("Ștergere export Dovane"));
    QPointer<Model> self(&m);
    platform::offMain(
        nullptr, [root, typed] { return ExportAdmin::deleteExport(root, typed); },
        [self, name](const ExportAdmin::DeleteResult& result) {
            finishJob(self, [&](Model& model) {
                using Kind = ExportAdmin::DeleteResult::Kind;
                // Only ok is reported as a message; the other outcomes go to the error text, and
                // failed carries the worker's own reason.
                switch (result.kind) {
                case Kind::ok:
                    model.setMessage(model.t(QStringLiteral("ea.deleted"), {Arg{"n", name}}));
                    break;
                case Kind::mismatch:
                    model.setErrorText(model.t(QStringLiteral("ea.delete.mismatch")));
                    break;
                case Kind::unsafe:
                    model.setErrorText(model.t(QStringLiteral("ea.err.unsafe")));
                    break;
                case Kind::failed:
                    model.setErrorText(
                        model.t(QStringLiteral("ea.delete.err"), {Arg{"e", result.message}}));
                    break;
                }
            });
        });
}

void confirmDelete(Model& m, const QString& root, const QString& name,
                   const ExportAdmin::DeleteInfo& info) {
    platform::Alert alert;
    alert.style = platform::Alert::Style::critical;
    alert.title = m.t(QStringLiteral("ea.delete.title"), {Arg{"n", name}});
    alert.text = deleteText(m, info);
    alert.buttons = {m.t(QStringLiteral("ea.delete.confirm")), m.t(QStringLiteral("nav.cancel"))};
    alert.firstDestructive = true;
    alert.field = name;
    QPointer<Model> self(&m);
    platform::alerts().show(alert, [self, root, name](const platform::AlertAnswer& a) {
        // The typed text loses its outer spaces here and is judged by ExportAdmin::deleteExport,
        // which answers mismatch when it does not accept it.
        if (self && a.button == 0) startDelete(*self, root, name, a.field.trimmed());
    });
}

} // namespace

bool KnownExports::canAdminExports() const {
    return model_.mode() != AppMode::standard;
}

void KnownExports::moveExport(const ExportInfo& e) {
    if (exportAdminBusy() || model_.cleanupBlocks()) return;
    // The path is copied out of `e`, since the panel's answer can come long after the caller's
    // reference has ended.
    const QString root = e.root;
    const QString name = displayName(root);
    platform::OpenPanel::Request request;
    request.message = model_.t(QStringLiteral("ea.move.panel"));
    request.prompt = model_.t(QStringLiteral("ea.move.choose"));
    request.createFolders = true;
    QPointer<KnownExports> self(this);
    platform::openPanel().choose(request, [self, root, name](const std::optional<QString>& folder) {
        if (self && folder && !folder->isEmpty()) confirmMove(self->model_, root, name, *folder);
    });
}

void KnownExports::deleteExport(const ExportInfo& e) {
    if (exportAdminBusy() || model_.cleanupBlocks()) return;
    const QString root = e.root;
    const QString name = displayName(root);
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    // The lock also covers the count, so no move can start while the folder is being read.
    setExportAdminBusy(model_.t(QStringLiteral("ea.delete.checking"), {Arg{"n", name}}));
    QPointer<KnownExports> self(this);
    platform::offMain(
        nullptr,
        [root] {
            ExportAdmin::DeleteInfo info = ExportAdmin::deleteInfo(root);
            // The mail client's count is looked up under the normalised root, while the folder
            // itself is read under the root as recorded.
            info.removedFromOutlook =
                Cleanup::removedFromMailClient(ExportLocations::normalize(root));
            return info;
        },
        [self, root, name](const ExportAdmin::DeleteInfo& info) {
            if (!self) return;
            // Must be cleared before the alert is shown: startDelete returns at once while the
            // lock is set, so a confirmed deletion would do nothing.
            self->setExportAdminBusy(std::nullopt);
            confirmDelete(self->model_, root, name, info);
        });
}
