#include "ui/home/ActionBarState.h"

#include <QVariantMap>

ActionSlots::CleanupFacts ActionBarState::facts(const CleanupModel& c) {
    // The controller does not offer deleting from the mail client yet, so its pick stage (and
    // with it every free-space slot) never shows.
    ActionSlots::CleanupFacts f;
    f.busy = c.busy();
    return f;
}

QList<QMetaObject::Connection> ActionBarState::follow(Model& m) {
    // The slots follow the tab, the mode, the exported accounts and the controller's busy flag.
    return on(&m, &Model::tabChanged, &Model::modeChanged) +
           on(m.exports(), &KnownExports::lastExportChanged, &KnownExports::earlierExportsChanged,
              &KnownExports::exportAccCacheChanged) +
           on(m.cleanup(), &CleanupModel::busyChanged);
}

namespace {

// Actions whose operations do not exist yet show, but cannot be pressed.
bool built(ActionSlots::Action action) {
    switch (action) {
    case ActionSlots::Action::recheck:
    case ActionSlots::Action::choose:
        return false;
    default:
        return true;
    }
}

} // namespace

QVariantList ActionBarState::slotList() const {
    QVariantList out;
    if (!model()) return out;
    const auto list = ActionSlots::slotsFor(model()->tab(), model()->mode(),
                                            !model()->exports()->exportedAccounts().isEmpty(),
                                            facts(*model()->cleanup()));
    for (const ActionSlots::Slot& slot : list)
        out << QVariantMap{{QStringLiteral("title"), model()->t(slot.key)},
                           {QStringLiteral("primary"), slot.primary},
                           {QStringLiteral("enabled"), slot.enabled && built(slot.action)},
                           {QStringLiteral("action"), int(slot.action)},
                           {QStringLiteral("help"),
                            slot.helpKey.isEmpty() ? QString() : model()->t(slot.helpKey)}};
    return out;
}

bool ActionBarState::progressNote() const {
    return model() && ActionSlots::progressNote(model()->tab(), facts(*model()->cleanup()));
}

QString ActionBarState::busyText() const {
    return {}; // the controller reports no busy text yet
}

void ActionBarState::run(int action) {
    if (!model()) return;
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
    case ActionSlots::Action::choose:
        break; // not pressable, see built()
    }
}
