/*
 * Refreshes what the model knows of its surroundings and opens Outlook for the jobs that need it.
 * refreshHealth() sets the quick answers at once, while the Automation check arrives later and
 * rebuilds the attention.
 */
#include "foundation/AppInfo.h"
#include "foundation/Notifier.h"
#include "foundation/State.h"
#include "foundation/VersionCompare.h"
#include "model/Model.h"
#include "model/OutlookWait.h"
#include "model/UpdateSource.h"
#include "platform/AppLauncher.h"
#include "platform/OffMain.h"
#include "platform/RunningApps.h"

namespace {

bool outlookRunning() {
    return !platform::runningApps().running(platform::mailClientId).isEmpty();
}

} // namespace

void Model::refreshHealth() {
    setOutlookOpen(outlookRunning());
    platform::offMain(
        this, [] { return Automation::check(); },
        [this](AutomationAccess access) {
            setAutomation(access);
            buildAttention();
        });
    refreshUpdateInfo();
    checkExportLight(false);
}

void Model::refreshUpdateInfo() {
    const auto source = UpdateSource::latest();
    // With no source, or one that is not newer, an update shown earlier is cleared.
    if (source && VersionCompare::newer(source->latest, AppInfo::version))
        setUpdate(*source);
    else
        setUpdate(std::nullopt);
    notifyUpdate();
}

void Model::notifyUpdate() {
    if (!update()) return;
    const QString id = QStringLiteral("update.") + update()->latest;
    const QString key = QStringLiteral("notified.") + id;
    // The key contains the version, so each version is announced once, and a later one gets its
    // own notification.
    if (!State::get(key).isEmpty()) return;
    State::set(key, QStringLiteral("1"));
    Notifier::post(id, t(QStringLiteral("notif.update.title"), {{"v", update()->latest}}),
                   t(QStringLiteral("notif.update.body")));
}

void Model::exportEnvChanged(bool volume) {
    checkExportLight(volume);
    refreshEarlierStates();
}

// Calls `then` with whether Outlook runs. That can happen before this method returns, when Outlook
// is already running or is not found, so callers must set their own state first.
void Model::ensureOutlook(std::function<void(bool)> then) {
    if (outlookRunning()) {
        then(true);
        return;
    }
    const QString location = platform::runningApps().location(platform::mailClientId);
    if (location.isEmpty()) {
        then(false);
        return;
    }
    // The wait blocks for up to 46 seconds: a thread of its own, never a shared pool.
    auto done = [then = std::move(then)]() mutable {
        // No owner is given, so the callback is not bound to the model and callers guard their own
        // pointer. Outlook is asked once more after the wait, because the wait may also end
        // without it.
        platform::offMain(
            nullptr, [] { OutlookWait::wait(outlookRunning); },
            [then = std::move(then)] { then(outlookRunning()); });
    };
    platform::appLauncher().open(location, std::move(done));
}
