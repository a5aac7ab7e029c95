#pragma once
#include "freespace/CleanupPlan.h"

#include <QHash>
#include <QString>

// What planning an export reads besides its manifest, read once when planning across exports
// needs it for ownership and for each export's plan.
namespace Cleanup {

// The metadata by path and the ledger's last row of each message. A ledger that is there but
// cannot be read leaves what was removed unknown: then no message of the export is eligible.
struct ExportRecords {
    QHash<QString, Meta> metas;
    QHash<QString, LedgerRow> last;
    bool ledgerReadable = true;
    // The export folder and its ledger can be written: a removal can record what it does.
    bool writable = true;
};
ExportRecords readRecords(const QString& root);

// plan() with the export's records already read.
Plan plan(const QString& root, const ExportRecords& records, const Filters& filters,
          const QDateTime& now, bool rehash, const std::optional<QSet<QString>>& allowedAccounts,
          bool trustUntouched, const Progress& progress);

} // namespace Cleanup
