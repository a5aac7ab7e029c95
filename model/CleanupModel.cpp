/*
 * Folds both busy flags into one working state: each flag's change signal runs noteWorking(),
 * which emits only on a difference.
 */
#include "model/CleanupModel.h"

CleanupModel::CleanupModel(QObject* parent) : QObject(parent) {
    connect(this, &CleanupModel::busyChanged, this, &CleanupModel::noteWorking);
    connect(this, &CleanupModel::sizeBusyChanged, this, &CleanupModel::noteWorking);
}

void CleanupModel::noteWorking() {
    if (working() == wasWorking_) return;
    wasWorking_ = working();
    emit workingChanged();
}
