/*
 * Default batch behaviour for a mail gateway that can only handle one message at a time: each
 * batch loops over the single-message call and collects the ids that passed.
 */
#include "freespace/CleanupGateways.h"

namespace Cleanup {

QSet<QString> OutlookGateway::identityMatchesBatch(const QList<Meta>& metas) {
    QSet<QString> matching;
    for (const Meta& meta : metas)
        if (identityMatches(meta)) matching.insert(meta.outlookID);
    return matching;
}

void OutlookGateway::deleteBatch(const QStringList& outlookIDs) {
    for (const QString& id : outlookIDs) {
        // `Crash` has to be caught before the catch-all, which would otherwise swallow it and let
        // the batch go on.
        try {
            deleteMessage(id);
        } catch (const Crash&) {
            throw;
        } catch (...) {
            // The existence check that follows decides this message's fate.
        }
    }
}

std::optional<QSet<QString>> OutlookGateway::existsBatch(const QStringList& outlookIDs) {
    QSet<QString> present;
    for (const QString& id : outlookIDs)
        if (exists(id)) present.insert(id);
    return present;
}

std::optional<QHash<QString, Whereabouts>> OutlookGateway::whereRemoved(const QList<Meta>&) {
    return std::nullopt;
}

} // namespace Cleanup
