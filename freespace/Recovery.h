#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupWal.h"
#include "freespace/WriterLock.h"

#include <QHash>
#include <QString>

#include <optional>

// Settling what an interrupted run left: batches begun and never ended in the write-ahead log,
// and messages whose latest ledger row is still pending. A removal's message is asked about on
// its own, and the answer written as a finished run would have written it; a purge's messages
// are looked for in Deleted Items, and those gone for good get their "purged" rows.
namespace Cleanup {

// What settling one export did.
struct Recovery {
    bool needed = false; // an interrupted run was found (or could not be looked for)
    int settled = 0;     // ledger rows written: deleted, failed or purged
    int left = 0;        // messages the mail client did not answer for: still to settle
    // Why nothing was settled although it was needed: another run holds the export, the export
    // cannot be written, or its ledger cannot be read.
    Blocked blocked = Blocked::none;
    bool operator==(const Recovery&) const = default;
};

// Whether the export at `root` (ending with "/") has an open batch or a pending message.
bool needsRecovery(const QString& root);

// Settles the export, reading its log and ledger once. Writes nothing when there is nothing to
// settle or when it is blocked. Never fails.
Recovery settle(const QString& root, OutlookGateway& gateway);

// The ledger rows settle() appended.
int recover(const QString& root, OutlookGateway& gateway);

// The same, for a caller that already holds the export's writer lock.
int recover(const WriterLock& held, const QString& root, OutlookGateway& gateway);

// Only the purges cut short: their messages gone for good get their "purged" rows. For a caller
// that holds the export's writer lock; the "purged" rows written.
int settlePurges(const WriterLock& held, const QString& root, OutlookGateway& gateway);

// What settling one purge batch did.
struct PurgeSettling {
    int purged = 0; // "purged" rows written
    int left = 0;   // messages still to settle: the batch stays open
    // Where each asked message is now, by id; none when the mail client could not tell.
    std::optional<QHash<QString, Whereabouts>> where;
};

// One purge batch, settled as the recovery settles it, for a caller that holds the export's
// writer lock; `last` holds the latest ledger row of each of its messages by NFC id.
PurgeSettling settlePurge(const WriterLock& held, const QString& root, const WAL::Open& batch,
                          const QHash<QString, LedgerRow>& last, OutlookGateway& gateway);

} // namespace Cleanup
