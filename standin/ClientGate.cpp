#include "standin/ClientGate.h"

#include "platform/MailClientFacts.h"

std::optional<QString> clientRefusal(const QString& mailboxRoot) {
    const platform::MailClientFacts facts = platform::MailClientFacts::read(mailboxRoot);
    if (facts.newClient) return QStringLiteral("ERR\tnew-outlook");
    if (!facts.running) return QStringLiteral("ERR\tnot-running");
    if (facts.automation == QLatin1String("denied")) return QStringLiteral("ERR\tautomation");
    return std::nullopt;
}
