#pragma once
#include <QString>

// Whether the user lets the program drive the mail client, learnt without ever prompting.
enum class AutomationAccess { allowed, denied, notAsked, outlookClosed, unknown };

namespace Automation {

// The mail client's bundle identifier.
const QString& outlookID();

// The permission now. May block briefly; call it off the main thread.
AutomationAccess check();

// The state for a status of the permission query.
AutomationAccess fromStatus(int status);

// Stored text both ways: "allowed", "denied", "notAsked", "outlookClosed", "unknown".
QString text(AutomationAccess access);
AutomationAccess fromText(const QString& text); // unknown for any other text

} // namespace Automation
