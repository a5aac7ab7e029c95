#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupPlan.h"

#include <QList>
#include <QSet>
#include <QString>

// Deleting for good, from Deleted Items, messages that a removal run moved there.
namespace Cleanup {

struct PurgeOutcome {
    int purged = 0;
    QList<Exclusion> skipped; // by the message file's path
    bool operator==(const PurgeOutcome&) const = default;
};

// Purges those of `ids` whose latest ledger state in the export `root` is "deleted" (other ids
// are left out silently), in path order and batches of `batchSize` (at least 1): each exported
// copy is hashed again first, and only what the mail client reports purged gets its "purged"
// row, batch "P" and the date. No answer skips a batch as unreadableDestination, an id missing
// from the answer as identityMismatch. A ledger that cannot be written is logged and noted
// (the messages still count as purged). Holds the export's writer lock; without it nothing is
// purged and every selected message is skipped as unreadableDestination.
PurgeOutcome purge(const QString& root, const QSet<QString>& ids, PurgeGateway& gateway,
                   int batchSize = 50);

} // namespace Cleanup
