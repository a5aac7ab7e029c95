#include "ui/home/ActionBarState.h"

#include <QVariantMap>

ActionSlots::CleanupFacts ActionBarState::facts(const CleanupModel& c) {
    // The controller does not offer deleting from the mail client yet, so its pick stage (and
    // with it every free-space slot) never shows.
    ActionSlots::CleanupFacts f;
    f.busy = c.busy();
    return f;
}

QVariantList ActionBarState::slotList() const {
    QVariantList out;
    if (!model_) return out;
    const auto list =
        ActionSlots::slotsFor(model_->tab(), model_->mode(), !model_->exportedAccounts().isEmpty(),
                              facts(*model_->cleanup()));
    for (const ActionSlots::Slot& slot : list)
        out << QVariantMap{
            {QStringLiteral("title"), model_->t(slot.key)},
            {QStringLiteral("primary"), slot.primary},
            {QStringLiteral("enabled"), slot.enabled},
            {QStringLiteral("action"), int(slot.action)},
            {QStringLiteral("help"), slot.helpKey.isEmpty() ? QString() : model_->t(slot.helpKey)}};
    return out;
}

bool ActionBarState::progressNote() const {
    return model_ && ActionSlots::progressNote(model_->tab(), facts(*model_->cleanup()));
}

QString ActionBarState::busyText() const {
    return {}; // the controller reports no busy text yet
}

void ActionBarState::run(int action) {
    if (!model_) return;
    switch (ActionSlots::Action(action)) {
    case ActionSlots::Action::scan:
        model_->startScan(Step::ready);
        break;
    case ActionSlots::Action::addExisting:
        model_->addExistingExport();
        break;
    case ActionSlots::Action::newExport:
        model_->startExport();
        break;
    case ActionSlots::Action::labelNow:
    case ActionSlots::Action::recheck:
    case ActionSlots::Action::choose:
    case ActionSlots::Action::historyCsv:
        // their operations come with the automation, free-space and history work
        break;
    }
}
