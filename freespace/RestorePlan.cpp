/*
 * Sorts rows into import, duplicate and problem lists, and separately appends restored rows to the
 * ledger. Planning only decides: the caller imports and then records. Identities are put in NFC
 * form on both sides, so callers may pass them as they come.
 */
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CopyCheck.h"
#include "freespace/Restore.h"

#include <QHash>

namespace Cleanup {

QString identity(const Meta& meta) {
    if (!meta.messageID.isEmpty()) return meta.messageID;
    return QStringLiteral("fp:") + meta.received + u'|' + meta.subject;
}

bool markRestored(const QString& root, const QList<LedgerRow>& rows) {
    QList<LedgerRow> restored;
    restored.reserve(rows.size());
    for (const LedgerRow& row : rows) {
        LedgerRow copy = row;
        copy.time = stamp();
        // The first ten characters of the stamp are its yyyy-MM-dd part, so rows restored on one
        // day share a batch.
        copy.batch = QStringLiteral("R") + copy.time.left(10);
        copy.status = Status::restored;
        restored.append(std::move(copy));
    }
    return appendLedger(root, restored);
}

RestorePlan restorePlan(const QString& root, const QList<LedgerRow>& rows,
                        const QSet<QString>& inOutlook) {
    QStringList paths;
    for (const LedgerRow& row : rows)
        paths.append(row.meta.path);
    return restorePlan(CopyCheck(root, paths), rows, inOutlook);
}

RestorePlan restorePlan(const CopyCheck& copies, const QList<LedgerRow>& rows,
                        const QSet<QString>& inOutlook) {
    QSet<QString> present;
    for (const QString& id : inOutlook)
        present.insert(nfc(id));

    RestorePlan plan;
    QSet<QString> planned; // Message-IDs of this slice already to import
    for (const LedgerRow& row : rows) {
        // Checked first, so a bad copy never claims its Message-ID: a later intact row with the
        // same one can still be imported.
        if (const std::optional<Reason> problem = copies.problem(row.meta.path)) {
            plan.problems.append({row.meta.path, *problem});
            continue;
        }
        if (present.contains(nfc(identity(row.meta)))) {
            plan.skipDuplicate.append(row);
            continue;
        }
        // Rows without a Message-ID are not compared with each other: two with equal received time
        // and subject both go to the import list.
        if (!row.meta.messageID.isEmpty()) {
            const QString id = nfc(row.meta.messageID);
            if (planned.contains(id)) {
                plan.skipDuplicate.append(row);
                continue;
            }
            planned.insert(id);
        }
        plan.importList.append(row);
    }
    return plan;
}

} // namespace Cleanup
