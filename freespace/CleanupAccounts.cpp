/*
 * Decides from the engine's account types and server names which accounts messages may be removed
 * from, and for which of those a purge is permitted as well.
 */
#include "freespace/CleanupModel.h"

#include "foundation/Blanks.h"

namespace {

// The host names under which Gmail offers IMAP, the only provider the purge is tested on.
const QStringList kGmailImapHosts{QStringLiteral("imap.gmail.com"),
                                  QStringLiteral("imap.googlemail.com")};

} // namespace

QSet<QString> CleanupModel::allowedAccounts(const AccountMap& types, bool exchangeOn) {
    QSet<QString> allowed;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        if (it.key().isEmpty()) continue;
        if (it.value() == u"imap" || (exchangeOn && it.value() == u"exchange"))
            allowed.insert(it.key());
    }
    return allowed;
}

bool CleanupModel::isGmailServer(const QString& server) {
    // The whole host must match once case and outer blanks are gone: " IMAP.Gmail.com " passes,
    // "eu.imap.gmail.com" does not.
    const QString host = Blanks::trim(server.toLower()).toString();
    return kGmailImapHosts.contains(host);
}

bool CleanupModel::purgeAllowed(const AccountMap& types, const QString& account,
                                const AccountMap& servers, bool otherOn) {
    const auto type = types.constFind(account);
    // This test comes before otherOn, so that switch never opens the purge to an unknown account
    // or to one of type exchange.
    if (type == types.cend() || *type != u"imap") return false;
    return otherOn || isGmailServer(servers.value(account));
}
