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
    model_.exports()->checkExportLight(false);
}

void HealthFlow::refreshUpdateInfo() {
    const auto source = UpdateSource::latest();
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
    if (!State::get(key).isEmpty()) return;
    State::set(key, QStringLiteral("1"));
    Notifier::post(id, model_.t(QStringLiteral("notif.update.title"), {{"v", update()->latest}}),
                   model_.t(QStringLiteral("notif.update.body")));
}
