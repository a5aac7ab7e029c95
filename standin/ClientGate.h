#pragma once
#include <QString>

#include <optional>

// The refusal a mode gives when the simulated mail client cannot be driven: "ERR" TAB "other" TAB
// "mailbox" when the mailbox folder is not there, "new-outlook" while the new client runs,
// "not-running" when none runs, "automation" when the user refused automation. Nothing when the
// mode may go on.
std::optional<QString> clientRefusal(const QString& mailboxRoot);
