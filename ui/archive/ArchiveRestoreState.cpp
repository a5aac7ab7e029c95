/*
 * Offers the restore of the selected message or of the whole list, and asks the user before
 * anything is handed over. Both choices wait one event-loop turn, gather an export root with its
 * paths and meet in confirm(), which passes them to the model after a yes. The model reports a
 * refusal back to refused(), which shows a notice. The titles and states are read live from the
 * model and the shared RestoreRun.
 */
#include "ui/archive/ArchiveRestoreState.h"

#include "archive/ArchiveModel.h"
#include "foundation/Texts.h"
#include "freespace/CleanupDialogs.h"
#include "freespace/RestoreRun.h"
#include "platform/Alerts.h"

#include <QPointer>
#include <QTimer>

ArchiveRestoreState::ArchiveRestoreState(ArchiveModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    connect(&RestoreRun::shared(), &RestoreRun::phaseChanged, this,
            &ArchiveRestoreState::runIdleChanged);
    connect(&model, &ArchiveModel::rowsChanged, this, &ArchiveRestoreState::listChanged);
    connect(&model, &ArchiveModel::matchCountChanged, this, &ArchiveRestoreState::listChanged);
}

bool ArchiveRestoreState::runIdle() const {
    return RestoreRun::shared().phase() == RestoreRun::Phase::idle;
}

QString ArchiveRestoreState::allTitle() const {
    // While the total is unknown the loaded rows stand in: 50 rows give 50, and a total of 1200
    // arriving later replaces it through matchCountChanged.
    const qint64 n = model_.matchCount().value_or(model_.rows().size());
    return AT(QStringLiteral("ar.restore.all"), {{QStringLiteral("n"), ArchiveModel::number(n)}});
}

bool ArchiveRestoreState::hasRows() const {
    return !model_.rows().isEmpty();
}

void ArchiveRestoreState::restoreSelected() {
    // Root and path are copied at the click, so a selection that moves before the alert opens does
    // not change what is asked about.
    const std::optional<QString> root = model_.root();
    const std::optional<QString> selected = model_.selectedPath();
    if (!root || !selected) return;
    // A turn later, so the popover has closed before the alert opens.
    QTimer::singleShot(0, this, [this, root = *root, path = *selected] { confirm(root, {path}); });
}

void ArchiveRestoreState::restoreAll() {
    // The timer is dropped with this object, but the model's callback for the paths may come
    // later, hence the guarded pointer.
    const QPointer<ArchiveRestoreState> self(this);
    QTimer::singleShot(0, this, [this, self] {
        // The paths are those of the export shown now; they go with its root.
        const std::optional<QString> root = model_.root();
        if (!root) return;
        model_.allResultPaths([self, root = *root](const QStringList& paths) {
            if (self) self->confirm(root, paths);
        });
    });
}

void ArchiveRestoreState::confirm(const QString& root, const QStringList& paths) {
    if (paths.isEmpty()) return;
    // The answer comes when the user gives it, and this object may be gone by then; the root and
    // paths are held by value until that point.
    const QPointer<ArchiveRestoreState> self(this);
    CleanupDialogs::confirm(
        AT(QStringLiteral("cl.restore.title"),
           {{QStringLiteral("c"), ArchiveModel::messageCount(paths.size())}}),
        AT(QStringLiteral("cl.restore.text")), AT(QStringLiteral("cl.restore.yes")),
        AT(QStringLiteral("cl.cancel")),
        [self, root, paths](bool confirmed) {
            if (self && confirmed) self->model_.restore(root, paths, &ArchiveRestoreState::refused);
        },
        false);
}

// Static, so the notice needs no living ArchiveRestoreState. A refusal other than otherExport gets
// the busy text.
void ArchiveRestoreState::refused(ArchiveModel::Refusal why) {
    platform::Alert alert;
    alert.style = platform::Alert::Style::informational;
    alert.title = AT(QStringLiteral("ar.restore.refused"));
    alert.text =
        AT(why == ArchiveModel::Refusal::otherExport ? QStringLiteral("ar.restore.refused.other")
                                                     : QStringLiteral("ar.restore.refused.busy"));
    alert.buttons = {AT(QStringLiteral("nav.ok"))};
    alert.returnButton = 0;
    platform::alerts().show(alert, [](const platform::AlertAnswer&) {});
}
