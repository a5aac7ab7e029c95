/*
 * Turns the stored tab, the mode, the known exports and the free-space controller's facts into the
 * action bar's rows, and runs the action behind a row. On stateChanged, syncSlots rebuilds the
 * rows from current() and hands them to the keyed model. run() asks current() again before acting,
 * so drawing and running follow the same rules.
 */
#include "ui/home/ActionBarState.h"

#include "ui/freespace/ScanAccounts.h"
#include "ui/window/SecondWindows.h"

#include <algorithm>

ActionBarState::ActionBarState(QObject* parent)
    : ModelStateReader(parent),
      slots_(new KeyedListModel({"title", "primary", "enabled", "slotAction", "help"}, this)) {
    // First of the receivers, so the slots are current when the bar reads the rest.
    connect(this, &ModelStateReader::stateChanged, this, &ActionBarState::syncSlots);
}

ActionSlots::CleanupFacts ActionBarState::facts(const CleanupModel& c) {
    ActionSlots::CleanupFacts f;
    f.enabled = c.enabled();
    f.sectionFree = c.section() == CleanupModel::Section::free;
    f.stagePick = c.stage() == CleanupModel::Stage::pick;
    f.busy = c.busy();
    // Only the presence of a percentage counts, so a check standing at 0 is known too.
    f.checkPctKnown = c.checkPct().has_value();
    f.anyExport = !c.exports().isEmpty();
    // Without a summary nothing is eligible, which keeps the choose slot disabled.
    f.anyEligible = c.summary() && !c.summary()->eligible.isEmpty();
    f.readyToChoose = c.readyToChoose();
    return f;
}

// A controller value read by facts() or busyText() needs its change signal here, or the bar goes
// on showing the old one.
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

// Needs a model: syncSlots and run test for one before they get here.
QList<ActionSlots::Slot> ActionBarState::current() const {
    return ActionSlots::slotsFor(model()->tab(), model()->mode(),
                                 !model()->exports()->exportedAccounts().isEmpty(),
                                 facts(*model()->cleanup()));
}

void ActionBarState::syncSlots() {
    QList<KeyedListModel::Row> rows;
    // Reset first, so a tab without a primary slot, or a missing model, ends with -1 and not with
    // the previous tab's place.
    mainSlot_ = -1;
    if (model())
        for (const ActionSlots::Slot& slot : current()) {
            // The size before the append is the place this slot will take. On the export tab in
            // the pro mode, addExisting lands at 0 and isn't primary, so newExport makes this 1.
            if (slot.primary && mainSlot_ < 0) mainSlot_ = int(rows.size());
            // The action's number is the key, so a slot whose title or enabled state changes is
            // still the same row. The values must stand in the order of the role names given in
            // the constructor.
            rows.append({QString::number(int(slot.action)),
                         {model()->t(slot.key), slot.primary, slot.enabled, int(slot.action),
                          slot.helpKey.isEmpty() ? QString() : model()->t(slot.helpKey)}});
        }
    slots_->sync(rows);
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

// The action arrives as a plain int; a number that names no offered slot fails the check below and
// does nothing.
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
        // The window is shown from the callback given to review(), and its door is looked up only
        // when that runs; with no door set, nothing opens.
        model()->cleanup()->review(scanAccounts(*model()), [] {
            if (Ui::WindowDoor* review = Ui::secondWindows().review) review->show();
        });
        break;
    }
}
