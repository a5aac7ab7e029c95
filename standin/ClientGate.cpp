/*
 * Checks the mailbox folder and then the client's facts, and returns the first refusal that
 * applies.
 */
#include "standin/ClientGate.h"

#include "platform/MailClientFacts.h"

#include <QFileInfo>

std::optional<QString> clientRefusal(const QString& mailboxRoot) {
    // No mailbox at all: the client has nothing to work on.
    if (!QFileInfo(mailboxRoot).isDir()) return QStringLiteral("ERR\tother\tmailbox");
    const platform::MailClientFacts facts = platform::MailClientFacts::read(mailboxRoot);
    // Comes before the running test, so the new client is named even when running is false.
    if (facts.newClient) return QStringLiteral("ERR\tnew-outlook");
    if (!facts.running) return QStringLiteral("ERR\tnot-running");
    if (facts.automation == QLatin1String("denied")) return QStringLiteral("ERR\tautomation");
    return std::nullopt;
}
