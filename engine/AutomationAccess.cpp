#include "engine/AutomationAccess.h"

#include "platform/RunningApps.h"

#include <array>
#include <utility>

namespace Automation {
namespace {

constexpr std::array<std::pair<AutomationAccess, const char*>, 5> names{{
    {AutomationAccess::allowed, "allowed"},
    {AutomationAccess::denied, "denied"},
    {AutomationAccess::notAsked, "notAsked"},
    {AutomationAccess::outlookClosed, "outlookClosed"},
    {AutomationAccess::unknown, "unknown"},
}};

} // namespace

const QString& outlookID() {
    return platform::mailClientId;
}

AutomationAccess fromStatus(int status) {
    switch (status) {
    case platform::RunningApps::permitted:
        return AutomationAccess::allowed;
    case platform::RunningApps::notPermitted:
        return AutomationAccess::denied;
    case platform::RunningApps::wouldAskUser:
        return AutomationAccess::notAsked;
    default:
        return AutomationAccess::unknown;
    }
}

AutomationAccess check() {
    const platform::RunningApps& apps = platform::runningApps();
    if (apps.running(outlookID()).isEmpty()) return AutomationAccess::outlookClosed;
    return fromStatus(apps.automationStatus(outlookID()));
}

QString text(AutomationAccess access) {
    for (const auto& [value, name] : names)
        if (value == access) return QLatin1String(name);
    return QStringLiteral("unknown");
}

AutomationAccess fromText(const QString& text) {
    for (const auto& [value, name] : names)
        if (text == QLatin1String(name)) return value;
    return AutomationAccess::unknown;
}

} // namespace Automation
