#include "ui/freespace/FreePickState.h"

#include "ui/freespace/ScanAccounts.h"

namespace {

QString percent(int p) {
    return QString::number(p);
}

} // namespace

QList<QMetaObject::Connection> FreePickState::follow(Model& m) {
    CleanupModel* c = m.cleanup();
    QList<QMetaObject::Connection> out =
        on(c, &CleanupModel::filtersChanged, &CleanupModel::legacyCountChanged,
           &CleanupModel::readOnlyRootsChanged, &CleanupModel::exportsChanged,
           &CleanupModel::summaryChanged, &CleanupModel::summaryBusyChanged,
           &CleanupModel::busyChanged, &CleanupModel::checkPctChanged,
           &CleanupModel::checkOutlookChanged, &CleanupModel::presencePctChanged,
           &CleanupModel::waitingOutlookChanged) +
        on(&m, &Model::modeChanged);
    out << connect(m.scan(), &ScanFlow::accountTypesChanged, this,
                   [this] { model()->cleanup()->accountsChanged(scanAccounts(*model())); });
    // Folders that came or went, or records of removed messages that changed, while the column
    // shows: its summary checks what is there now.
    for (auto changed : {&CleanupModel::exportsCameOrWent, &CleanupModel::recordsChanged})
        out << connect(c, changed, this,
                       [this] { model()->cleanup()->recheckExports(scanAccounts(*model())); });
    return out;
}

void FreePickState::appeared() {
    if (!model()) return;
    CleanupModel* c = model()->cleanup();
    c->refreshExports();
    c->loadSummary(scanAccounts(*model()));
}

QString FreePickState::keepNote() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("fr.page.keep"),
                      {{QStringLiteral("l"), CleanupModel::keptNote(cleanup()->filters())}});
}

bool FreePickState::optIns() const {
    return model() && model()->mode() != AppMode::standard;
}

QString FreePickState::readOnlyLine() const {
    if (!model() || cleanup()->readOnlyRoots().isEmpty()) return {};
    return CleanupModel::blockedText(QStringLiteral("cl.pick"), Cleanup::Blocked::readOnly,
                                     cleanup()->readOnlyRoots());
}

QString FreePickState::legacyLine() const {
    if (!model() || cleanup()->legacyCount() < 1) return {};
    return model()->t(QStringLiteral("cl.pick.noMeta"),
                      {{QStringLiteral("n"), CleanupModel::number(cleanup()->legacyCount())}});
}

bool FreePickState::noExports() const {
    return model() && cleanup()->exports().isEmpty();
}

bool FreePickState::checking() const {
    if (!model()) return false;
    const CleanupModel& c = *cleanup();
    return (c.summaryBusy() && !c.summary()) || (c.busy() && c.checkPct());
}

QString FreePickState::checkLabel() const {
    if (!model()) return {};
    const CleanupModel& c = *cleanup();
    if (c.checkOutlook())
        return model()->t(QStringLiteral("cl.busy.outlook"),
                          {{QStringLiteral("p"), percent(c.checkPct().value_or(0))}});
    if (!c.checkPct()) return model()->t(QStringLiteral("cl.busy.review"));
    return model()->t(QStringLiteral("cl.busy.pct"),
                      {{QStringLiteral("p"), percent(*c.checkPct())}});
}

int FreePickState::checkPct() const {
    return model() ? cleanup()->checkPct().value_or(-1) : -1;
}

QString FreePickState::checkNote() const {
    if (!model()) return {};
    return model()->t(cleanup()->checkOutlook() ? QStringLiteral("cl.busy.outlook.note")
                                                : QStringLiteral("cl.busy.note"));
}

bool FreePickState::presence() const {
    return model() && cleanup()->presencePct() && !checking();
}

QString FreePickState::presenceLabel() const {
    if (!model()) return {};
    return model()->t(QStringLiteral("cl.busy.outlook"),
                      {{QStringLiteral("p"), percent(presencePct())}});
}

int FreePickState::presencePct() const {
    return model() ? cleanup()->presencePct().value_or(0) : 0;
}

bool FreePickState::waiting() const {
    return model() && cleanup()->waitingOutlook() && !checking();
}

bool FreePickState::ready() const {
    if (!model()) return false;
    const CleanupModel& c = *cleanup();
    return c.readyToChoose() && c.summary() && !c.summary()->eligible.isEmpty();
}
