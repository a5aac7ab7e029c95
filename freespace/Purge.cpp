#include "freespace/Purge.h"

#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CleanupWal.h"
#include "freespace/CopyCheck.h"
#include "freespace/Recovery.h"
#include "freespace/RemovalRun.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace Cleanup {
namespace {

// The rows that may be purged: latest state "deleted" and asked for, in path order.
QList<LedgerRow> selection(QHash<QString, LedgerRow> last, const QSet<QString>& ids) {
    QSet<QString> wanted;
    for (const QString& id : ids)
        wanted.insert(nfc(id));
    QList<LedgerRow> rows;
    for (LedgerRow& row : last)
        if (row.status == Status::deleted && wanted.contains(nfc(row.meta.outlookID)))
            rows.append(std::move(row));
    std::stable_sort(rows.begin(), rows.end(), [](const LedgerRow& a, const LedgerRow& b) {
        return codePointLess(a.meta.path, b.meta.path);
    });
    return rows;
}

void reportUnwrittenLedger(qsizetype count) {
    Log::i(QStringLiteral("eliberare: registrul nu a putut fi scris pentru ") +
           QString::number(count) + QStringLiteral(" mesaje șterse definitiv"));
    ErrorLog::note(ErrCode::purgeLedger, QStringLiteral("ledger"));
}

// The mail client did not answer for a batch: where its messages are now is asked at once, as
// the recovery asks, so those it took away are recorded now. Those still in Deleted Items, and
// those it cannot place (their batch then stays open), were not answered for.
void settleUnanswered(const WriterLock& lock, const QString& root, const WAL::Open& batch,
                      const QList<const LedgerRow*>& ready, OutlookGateway& removals,
                      PurgeOutcome& out) {
    QHash<QString, LedgerRow> last;
    for (const LedgerRow* row : ready)
        last.insert(nfc(row->meta.outlookID), *row);
    const PurgeSettling settled = settlePurge(lock, root, batch, last, removals);
    int gone = 0;
    for (const LedgerRow* row : ready) {
        // One it cannot place counts as still there: nothing says it went.
        const Whereabouts where =
            settled.where ? settled.where->value(row->meta.outlookID, Whereabouts::elsewhere)
                          : Whereabouts::inDeletedItems;
        if (where == Whereabouts::gone)
            ++gone;
        else if (where == Whereabouts::elsewhere)
            out.skipped.append({row->meta.path, Reason::identityMismatch});
        else
            out.skipped.append({row->meta.path, Reason::unreadableDestination});
    }
    out.purged += gone; // counted either way, as an answered batch counts them
    if (settled.where && settled.left > 0) reportUnwrittenLedger(gone);
}

} // namespace

QString newPurgeBatchId() {
    return newBatchId(u'P');
}

bool isPurgeBatch(const QString& batch) {
    return batch.startsWith(u'P');
}

LedgerRow purgedRow(const LedgerRow& latest) {
    LedgerRow row = latest;
    row.time = stamp();
    row.batch = QStringLiteral("P") + row.time.left(10);
    row.status = Status::purged;
    return row;
}

PurgeOutcome purge(const QString& root, const QSet<QString>& ids, PurgeGateway& gateway,
                   OutlookGateway& removals, int batchSize,
                   const std::function<bool()>& shouldContinue) {
    PurgeOutcome out;
    const WriterLock lock(root);
    if (!lock.held()) {
        out.blocked = lock.blocked();
        return out;
    }
    settlePurges(lock, root, removals);
    std::optional<QHash<QString, LedgerRow>> last = tryReadLatest(root);
    if (!last) {
        out.blocked = Blocked::unreadableLedger;
        return out;
    }
    const QList<LedgerRow> rows = selection(std::move(*last), ids);
    QStringList paths;
    for (const LedgerRow& row : rows)
        paths.append(row.meta.path);
    const CopyCheck copies(root, paths);
    const qsizetype step = std::max(batchSize, 1);
    for (qsizetype start = 0; start < rows.size(); start += step) {
        if (shouldContinue && !shouldContinue()) {
            out.stopped = true;
            return out;
        }
        QList<const LedgerRow*> ready;
        for (qsizetype i = start; i < std::min(start + step, rows.size()); ++i) {
            const LedgerRow& row = rows[i];
            if (const std::optional<Reason> problem = copies.problem(row.meta.path))
                out.skipped.append({row.meta.path, *problem});
            else
                ready.append(&row);
        }
        if (ready.isEmpty()) continue;
        // Written ahead, "begin" and the intents with one sync, before the mail client is asked.
        WAL::Open batch{newPurgeBatchId(), {}};
        QList<Meta> metas;
        for (const LedgerRow* row : ready) {
            batch.undecided.append({row->meta.outlookID, row->meta.path});
            metas.append(row->meta);
        }
        if (!WAL::beginBatch(root, batch.batch, batch.undecided)) {
            Log::i(QStringLiteral("eliberare: jurnalul nu a putut fi scris în ") + root);
            out.unlogged = true;
            return out;
        }
        const std::optional<QSet<QString>> answer = gateway.purgeBatch(metas);
        if (!answer) {
            settleUnanswered(lock, root, batch, ready, removals, out);
            continue;
        }
        QSet<QString> done;
        for (const QString& id : *answer)
            done.insert(nfc(id));
        QList<LedgerRow> purged;
        QList<std::pair<QString, QString>> results;
        for (const LedgerRow* row : ready) {
            const bool gone = done.contains(nfc(row->meta.outlookID));
            if (gone)
                purged.append(purgedRow(*row));
            else
                out.skipped.append({row->meta.path, Reason::identityMismatch});
            results.append(
                {row->meta.outlookID, gone ? QStringLiteral("purged") : QStringLiteral("failed")});
        }
        // Counted either way: the mail client no longer holds them.
        out.purged += int(purged.size());
        if (!purged.isEmpty() && !appendLedger(root, purged)) {
            reportUnwrittenLedger(purged.size()); // the open batch writes them later
            continue;
        }
        WAL::endBatch(root, batch.batch, results);
    }
    return out;
}

} // namespace Cleanup
