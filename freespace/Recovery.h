#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/WriterLock.h"

#include <QString>

// Settling what an interrupted removal run left: batches begun and never ended in the
// write-ahead log, and messages whose latest ledger row is still pending. Each such message is
// asked about on its own, and the answer written as a finished run would have written it.
namespace Cleanup {

// Whether the export at `root` (ending with "/") has an open batch or a pending message.
bool needsRecovery(const QString& root);

// Settles the export: the number of ledger rows it appended ("deleted" or "failed"). A message
// the mail client cannot answer for stays pending for a later call. Writes nothing when there
// is nothing to settle or when another run holds the export's writer lock (that run's batches
// are not interrupted). Never fails.
int recover(const QString& root, OutlookGateway& gateway);

// The same, for a caller that already holds the export's writer lock.
int recover(const WriterLock& held, const QString& root, OutlookGateway& gateway);

} // namespace Cleanup
