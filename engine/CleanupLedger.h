#pragma once
#include "engine/CleanupRecords.h"

#include <QHash>
#include <QList>

// The removal ledger of an export, DELETED.csv: every removal, failure, purge and restore of
// a message of that export, appended one row at a time.
namespace Cleanup {

// The metadata of a message from its 11 fields; none with fewer.
std::optional<Meta> metaFrom(const QStringList& fields);

// A ledger row from its 16 fields; none with fewer or an unknown status.
std::optional<LedgerRow> ledgerRowFrom(const QStringList& fields);

// The categories of a JSON array of strings; empty for anything else.
QStringList categoriesFrom(const QString& json);

// The rows of root + "DELETED.csv" in file order, the header and damaged lines left out;
// empty when the file is missing, unreadable or not a regular file. `root` ends with "/".
QList<LedgerRow> readLedger(const QString& root);

// Each mail-client id to its last row.
QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows);

} // namespace Cleanup
