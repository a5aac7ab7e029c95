/*
 * Reminds the user through a desktop notification that labeling is overdue, at most once per
 * staleAfterDays.
 */
#include "foundation/Notifier.h"
#include "foundation/NotifyPolicy.h"
#include "foundation/State.h"
#include "model/HealthFlow.h"
#include "model/Model.h"
#include "platform/Clock.h"

#include <QLocale>

void HealthFlow::notifyStale() {
    // Uses the schedule held in the status, so the agent's answer must be stored there first, as
    // readAgent() does.
    const std::optional<qint64> days =
        NotifyPolicy::staleDays(status().lastScan, status().firstRun, rawValue(status().sched));
    if (!days) return;
    const QString key = QStringLiteral("notified.stale");
    const std::optional<qint64> sinceReminder = NotifyPolicy::daysSince(State::get(key));
    // Without a readable earlier reminder there is no value to compare, and the notification goes
    // out.
    if (sinceReminder && *sinceReminder < NotifyPolicy::staleAfterDays) return;
    // Stored before posting: a reminder the desktop did not show is not retried this week.
    State::set(key,
               QLocale::c().toString(platform::clock().now(), QStringLiteral("yyyy-MM-dd HH:mm")));
    Notifier::post(QStringLiteral("stale"),
                   model_.t(QStringLiteral("notif.stale.title"),
                            {{QStringLiteral("n"), QString::number(*days)}}),
                   model_.t(QStringLiteral("notif.stale.body")));
}
