#include "freespace/Purge.h"

#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CopyCheck.h"
#include "freespace/WriterLock.h"

#include <QHash>

#include <algorithm>

namespace Cleanup {
namespace {

// The rows that may be purged: latest state "deleted" and asked for, in path order.
QList<LedgerRow> selection(const QString& root, const QSet<QString>& ids) {
    QSet<QString> wanted;
    for (const QString& id : ids)
        wanted.insert(nfc(id));
    QList<LedgerRow> rows;
    for (LedgerRow& row : readLatest(root))
        if (row.status == Status::deleted && wanted.contains(nfc(row.meta.outlookID)))
            rows.append(std::move(row));
    std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) {
        return codePointLess(a.meta.path, b.meta.path);
    });
    return rows;
}

LedgerRow purgedRow(const LedgerRow& latest) {
    LedgerRow row = latest;
    row.time = stamp();
    row.batch = QStringLiteral("P") + row.time.left(10);
    row.status = Status::purged;
    return row;
}

void reportUnwrittenLedger(qsizetype count) {
    Log::i(QStringLiteral("eliberare: registrul nu a putut fi scris pentru ") +
           QString::number(count) + QStringLiteral(" mesaje șterse definitiv"));
    ErrorLog::note(ErrCode::purgeLedger, QStringLiteral("ledger"));
}

} // namespace

PurgeOutcome purge(const QString& root, const QSet<QString>& ids, PurgeGateway& gateway,
                   int batchSize) {
    PurgeOutcome out;
    const WriterLock lock(root);
    const QList<LedgerRow> rows = selection(root, ids);
    if (!lock.held()) {
        if (!rows.isEmpty())
            Log::i(QStringLiteral("eliberare: exportul este folosit de altă operație; nimic "
                                  "șters definitiv"));
        for (const LedgerRow& row : rows)
            out.skipped.append({row.meta.path, Reason::unreadableDestination});
        return out;
    }
    const CopyCheck copies(root);
    const qsizetype step = std::max(batchSize, 1);
    for (qsizetype start = 0; start < rows.size(); start += step) {
        QList<const LedgerRow*> ready;
        for (qsizetype i = start; i < std::min(start + step, rows.size()); ++i) {
            const LedgerRow& row = rows[i];
            if (const std::optional<Reason> problem = copies.problem(row.meta.path))
                out.skipped.append({row.meta.path, *problem});
            else
                ready.append(&row);
        }
        if (ready.isEmpty()) continue;
        QList<Meta> metas;
        for (const LedgerRow* row : ready)
            metas.append(row->meta);
        const std::optional<QSet<QString>> answer = gateway.purgeBatch(metas);
        if (!answer) {
            for (const LedgerRow* row : ready)
                out.skipped.append({row->meta.path, Reason::unreadableDestination});
            continue;
        }
        QSet<QString> done;
        for (const QString& id : *answer)
            done.insert(nfc(id));
        QList<LedgerRow> purged;
        for (const LedgerRow* row : ready) {
            if (done.contains(nfc(row->meta.outlookID)))
                purged.append(purgedRow(*row));
            else
                out.skipped.append({row->meta.path, Reason::identityMismatch});
        }
        if (purged.isEmpty()) continue;
        // Counted either way: the mail client no longer holds them.
        if (!appendLedger(root, purged)) reportUnwrittenLedger(purged.size());
        out.purged += int(purged.size());
    }
    return out;
}

} // namespace Cleanup
