#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupPlan.h"
#include "freespace/WriterLock.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// Deleting for good, from Deleted Items, messages that a removal run moved there.
namespace Cleanup {

struct PurgeOutcome {
    int purged = 0;
    QList<Exclusion> skipped; // by the message file's path
    // Nothing was asked: another run holds the export, it cannot be written, or its ledger
    // cannot be read.
    Blocked blocked = Blocked::none;
    // The write-ahead log could not be written: the purge ended before its next batch.
    bool unlogged = false;
    bool stopped = false; // asked to stop before a batch
    bool operator==(const PurgeOutcome&) const = default;
};

// Purges those of `ids` whose latest ledger state in the export `root` is "deleted" (other ids
// are left out silently), in path order and batches of `batchSize` (at least 1): each exported
// copy is hashed again first, and each batch is written ahead in the write-ahead log ("begin"
// and its intents) before the mail client is asked, so a purge cut short anywhere is settled
// by the recovery of interrupted runs. Only what the mail client reports purged gets its
// "purged" row (batch "P" and the date), then the batch's results and its end, synced together.
// A batch the mail client gave no answer for is settled at once through `removals`, as the
// recovery settles it: a message it took away counts as purged; one still in Deleted Items, or
// that it cannot place (the batch then stays open), is skipped as unreadableDestination. An id
// missing from an answer, or a message no longer in Deleted Items, is skipped as
// identityMismatch. A ledger that cannot be written is logged and noted (the messages still
// count as purged; the batch stays open). Holds the export's writer lock;
// without it, or with an unreadable ledger, nothing is asked and `blocked` says why. Purges of the
// export cut short earlier are settled first, through `removals`, so a message such a purge took
// away gets its row instead of being asked for again. `shouldContinue` is asked before each
// batch.
PurgeOutcome purge(const QString& root, const QSet<QString>& ids, PurgeGateway& gateway,
                   OutlookGateway& removals, int batchSize = 50,
                   const std::function<bool()>& shouldContinue = {});

// The write-ahead log's id of a purge batch: "P", the local time as "yyyy-MM-ddTHHmmss", "-" and
// six upper-case hex digits of a new UUID; and whether a batch id is one.
QString newPurgeBatchId();
bool isPurgeBatch(const QString& batch);

// The "purged" row of a message whose latest row is `latest`: batch "P" and the date, now.
LedgerRow purgedRow(const LedgerRow& latest);

} // namespace Cleanup
