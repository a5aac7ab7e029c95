/*
 * Turns the platform's answer about automating the mail client into one of five states, and
 * converts those states to and from stored text. The live query looks first for a running client
 * and only then asks for the permission status. One table serves both text directions, and
 * whatever matches nothing falls back to unknown.
 */
#include "engine/AutomationAccess.h"

#include "foundation/EnumText.h"
#include "platform/RunningApps.h"

namespace Automation {
namespace {

// Changing a text here makes values stored under the old one read back as unknown.
constexpr EnumTexts<AutomationAccess, 5> names{{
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
    const QString name = textOf(names, access);
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

AutomationAccess fromText(const QString& text) {
    return valueOf(names, text).value_or(AutomationAccess::unknown);
}

} // namespace Automation
