#include "ui/home/ActionBarState.h"

#include "ui/freespace/ScanAccounts.h"
#include "ui/window/SecondWindows.h"

#include <QVariantMap>
#include <algorithm>

ActionSlots::CleanupFacts ActionBarState::facts(const CleanupModel& c) {
    ActionSlots::CleanupFacts f;
    f.enabled = c.enabled();
    f.sectionFree = c.section() == CleanupModel::Section::free;
    f.stagePick = c.stage() == CleanupModel::Stage::pick;
    f.busy = c.busy();
    f.checkPctKnown = c.checkPct().has_value();
    f.anyExport = !c.exports().isEmpty();
    f.anyEligible = c.summary() && !c.summary()->eligible.isEmpty();
    f.readyToChoose = c.readyToChoose();
    return f;
}

QList<QMetaObject::Connection> ActionBarState::follow(Model& m) {
    // The slots follow the tab, the mode, the exported accounts and what the free-space
    // controller's slots and progress note read.
    return on(&m, &Model::tabChanged, &Model::modeChanged) +
           on(m.exports(), &KnownExports::lastExportChanged, &KnownExports::earlierExportsChanged,
              &KnownExports::exportAccCacheChanged) +
           on(m.cleanup(), &CleanupModel::enabledChanged, &CleanupModel::sectionChanged,
              &CleanupModel::stageChanged, &CleanupModel::busyChanged,
              &CleanupModel::busyTextChanged, &CleanupModel::checkPctChanged,
              &CleanupModel::exportsChanged, &CleanupModel::summaryChanged,
              &CleanupModel::summaryBusyChanged, &CleanupModel::presencePctChanged,
              &CleanupModel::waitingOutlookChanged);
}

QList<ActionSlots::Slot> ActionBarState::current() const {
    return ActionSlots::slotsFor(model()->tab(), model()->mode(),
                                 !model()->exports()->exportedAccounts().isEmpty(),
                                 facts(*model()->cleanup()));
}

QVariantList ActionBarState::slotList() const {
    QVariantList out;
    if (!model()) return out;
    for (const ActionSlots::Slot& slot : current())
        out << QVariantMap{{QStringLiteral("title"), model()->t(slot.key)},
                           {QStringLiteral("primary"), slot.primary},
                           {QStringLiteral("enabled"), slot.enabled},
                           {QStringLiteral("action"), int(slot.action)},
                           {QStringLiteral("help"),
                            slot.helpKey.isEmpty() ? QString() : model()->t(slot.helpKey)}};
    return out;
}

bool ActionBarState::progressNote() const {
    return model() && ActionSlots::progressNote(model()->tab(), facts(*model()->cleanup()));
}

QString ActionBarState::busyText() const {
    return model() ? model()->cleanup()->busyText() : QString();
}

bool ActionBarState::offered(ActionSlots::Action action) const {
    const QList<ActionSlots::Slot> list = current();
    return std::any_of(list.cbegin(), list.cend(), [action](const ActionSlots::Slot& slot) {
        return slot.action == action && slot.enabled;
    });
}

void ActionBarState::run(int action) {
    // A click queued before the slot went away or was disabled does nothing.
    if (!model() || !offered(ActionSlots::Action(action))) return;
    switch (ActionSlots::Action(action)) {
    case ActionSlots::Action::scan:
        model()->scan()->startScan(Step::ready);
        break;
    case ActionSlots::Action::addExisting:
        model()->exports()->addExistingExport();
        break;
    case ActionSlots::Action::newExport:
        model()->exportRun()->startExport();
        break;
    case ActionSlots::Action::labelNow:
        model()->automation()->labelNow();
        break;
    case ActionSlots::Action::historyCsv:
        model()->history()->exportHistoryCSV();
        break;
    case ActionSlots::Action::recheck:
        model()->cleanup()->recheck(scanAccounts(*model()));
        break;
    case ActionSlots::Action::choose:
        model()->cleanup()->review(scanAccounts(*model()), [] {
            if (Ui::WindowDoor* review = Ui::secondWindows().review) review->show();
        });
        break;
    }
}
