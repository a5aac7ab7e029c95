#pragma once
#include "engine/CleanupFields.h"
#include "engine/CleanupRecords.h"

#include <QHash>
#include <QList>

// The removal ledger of an export, DELETED.csv: every removal, failure, purge and restore of
// a message of that export, appended one row at a time.
namespace Cleanup {

// The rows of root + "DELETED.csv" in file order, the header and damaged lines left out;
// empty when the file is missing, unreadable or not a regular file. `root` ends with "/".
QList<LedgerRow> readLedger(const QString& root);

// Each mail-client id to its last row.
QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows);

} // namespace Cleanup
