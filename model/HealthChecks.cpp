/*
 * Refreshes the mail client's state, the automation permission and the update notice, and turns
 * the permission into the row shown to the user. The permission is asked off the main thread, so
 * the rest of a refresh goes ahead without its answer, and the attention list is rebuilt when it
 * arrives.
 */
#include "foundation/AppInfo.h"
#include "foundation/Notifier.h"
#include "foundation/State.h"
#include "foundation/VersionCompare.h"
#include "model/HealthFlow.h"
#include "model/Model.h"
#include "model/OutlookWait.h"
#include "model/UpdateSource.h"
#include "platform/OffMain.h"

void HealthFlow::refreshHealth() {
    setOutlookOpen(OutlookWait::clientRunning());
    platform::offMain(
        this, [] { return Automation::check(); },
        [this](AutomationAccess access) {
            setAutomation(access);
            buildAttention();
        });
    refreshUpdateInfo();
    // The last export may be the history's, once a refresh under way has read it.
    whenEventsRead([this] { model_.exports()->checkExportLight(false); });
}

void HealthFlow::refreshUpdateInfo() {
    const auto source = UpdateSource::latest();
    // With no source, or one not newer than the running version, the update is cleared, so an
    // earlier notice does not outlive the upgrade.
    if (source && VersionCompare::newer(source->latest, AppInfo::version))
        setUpdate(*source);
    else
        setUpdate(std::nullopt);
    notifyUpdate();
}

void HealthFlow::notifyUpdate() {
    if (!update()) return;
    const QString id = QStringLiteral("update.") + update()->latest;
    const QString key = QStringLiteral("notified.") + id;
    // The key carries the version: 2.1 is marked under "notified.update.2.1" and announced once,
    // while 2.2 has its own key and is announced again.
    if (!State::get(key).isEmpty()) return;
    State::set(key, QStringLiteral("1"));
    Notifier::post(id, model_.t(QStringLiteral("notif.update.title"), {{"v", update()->latest}}),
                   model_.t(QStringLiteral("notif.update.body")));
}

QList<CheckItem> HealthFlow::checks() const {
    struct Shown {
        const char* note;
        CheckState state;
    };
    // This start value is what remains for an unknown permission, whose case only breaks.
    Shown shown{"chk.couldNot", CheckState::idle};
    switch (automation()) {
    case AutomationAccess::allowed:
        shown = {"chk.allowed", CheckState::ok};
        break;
    case AutomationAccess::denied:
        shown = {"chk.denied", CheckState::warn};
        break;
    case AutomationAccess::notAsked:
        shown = {"chk.notAsked", CheckState::idle};
        break;
    case AutomationAccess::outlookClosed:
        shown = {"chk.notChecked", CheckState::idle};
        break;
    case AutomationAccess::unknown:
        break;
    }
    // The last scheduled run was refused for lack of permission, whatever the check says now.
    if (status().skipReason == QLatin1String("automation"))
        shown = {"chk.denied", CheckState::warn};
    return {CheckItem{QStringLiteral("access"), model_.t(QStringLiteral("chk.access")),
                      model_.t(QString::fromLatin1(shown.note)), shown.state}};
}
