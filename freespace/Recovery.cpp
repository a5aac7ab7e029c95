#include "freespace/Recovery.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CleanupWal.h"
#include "freespace/Purge.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

namespace Cleanup {
namespace {

using LatestRows = QHash<QString, LedgerRow>;

int pendingCount(const LatestRows& last) {
    return int(std::count_if(last.cbegin(), last.cend(),
                             [](const LedgerRow& row) { return row.status == Status::pending; }));
}

// The mail client's answer for one message: still there, gone, or none.
std::optional<bool> stillThere(OutlookGateway& gateway, const QString& outlookID) {
    const std::optional<QSet<QString>> present = gateway.existsBatch({outlookID});
    if (!present) return std::nullopt;
    return present->contains(outlookID);
}

// The pending row again, now with the answer.
bool settleRow(const QString& root, LedgerRow row, bool present) {
    row.time = stamp();
    row.status = present ? Status::failed : Status::deleted;
    return appendLedger(root, {row});
}

// A removal batch: each undecided message still pending is asked about on its own; the batch
// is closed whatever the answers (a message left pending is found again by its row).
int settleRemoval(const QString& root, const WAL::Open& open, const LatestRows& last,
                  OutlookGateway& gateway) {
    int settled = 0;
    for (const WAL::Undecided& u : open.undecided) {
        const auto row = last.constFind(nfc(u.outlookID));
        if (row == last.constEnd() || row->status != Status::pending) {
            WAL::result(root, open.batch, u.outlookID, QStringLiteral("skipped"));
            continue;
        }
        const std::optional<bool> present = stillThere(gateway, u.outlookID);
        if (!present) continue; // stays pending
        // A row that could not be written leaves the message pending for the next call.
        settleRow(root, *row, *present);
        WAL::result(root, open.batch, u.outlookID,
                    *present ? QStringLiteral("failed") : QStringLiteral("deleted"));
        ++settled;
    }
    WAL::end(root, open.batch);
    return settled;
}

// The log's result of a purged message found `where`.
QString resultWord(Whereabouts where) {
    switch (where) {
    case Whereabouts::gone:
        return QStringLiteral("purged");
    case Whereabouts::inDeletedItems:
        return QStringLiteral("failed");
    case Whereabouts::elsewhere:
        break;
    }
    return QStringLiteral("skipped");
}

// A purge batch: its messages still "deleted" are looked for in Deleted Items; those gone for
// good get their "purged" rows. Its ledger rows say "deleted" until then, so the batch stays open
// while any of them has no answer.
PurgeSettling settlePurgeBatch(const QString& root, const WAL::Open& open, const LatestRows& last,
                               OutlookGateway& gateway) {
    PurgeSettling out;
    QList<Meta> asked;
    QList<std::pair<QString, QString>> results;
    for (const WAL::Undecided& u : open.undecided) {
        const auto row = last.constFind(nfc(u.outlookID));
        if (row != last.constEnd() && row->status == Status::deleted)
            asked.append(row->meta);
        else // its latest row already says what became of it
            results.append({u.outlookID, QStringLiteral("skipped")});
    }
    out.where = asked.isEmpty() ? QHash<QString, Whereabouts>() : gateway.whereRemoved(asked);
    if (!out.where) {
        out.left = int(asked.size());
        return out;
    }
    QList<LedgerRow> purged;
    for (const Meta& meta : asked)
        if (out.where->value(meta.outlookID, Whereabouts::elsewhere) == Whereabouts::gone)
            purged.append(purgedRow(last.value(nfc(meta.outlookID))));
    if (!purged.isEmpty() && !appendLedger(root, purged)) {
        out.left = int(asked.size()); // asked again next time
        return out;
    }
    for (const Meta& meta : asked)
        results.append(
            {meta.outlookID, resultWord(out.where->value(meta.outlookID, Whereabouts::elsewhere))});
    WAL::endBatch(root, open.batch, results);
    out.purged = int(purged.size());
    return out;
}

Recovery settleHeld(const QString& root, OutlookGateway& gateway, const QList<WAL::Open>& open,
                    const LatestRows& last) {
    Recovery out;
    out.needed = true;
    for (const WAL::Open& batch : open) {
        if (!isPurgeBatch(batch.batch)) {
            out.settled += settleRemoval(root, batch, last, gateway);
            continue;
        }
        const PurgeSettling purge = settlePurgeBatch(root, batch, last, gateway);
        out.settled += purge.purged;
        out.left += purge.left;
    }

    // Pending rows without an open batch (the run died before or while logging ahead), and
    // those that got no answer above. In id order, so two recoveries write alike.
    QList<LedgerRow> pending;
    for (LedgerRow& row : readLatest(root))
        if (row.status == Status::pending) pending.append(std::move(row));
    std::sort(pending.begin(), pending.end(), [](const LedgerRow& a, const LedgerRow& b) {
        return codePointLess(a.meta.outlookID, b.meta.outlookID);
    });
    for (const LedgerRow& row : pending) {
        const std::optional<bool> present = stillThere(gateway, row.meta.outlookID);
        if (!present || !settleRow(root, row, *present)) {
            ++out.left;
            continue;
        }
        ++out.settled;
    }
    return out;
}

} // namespace

bool needsRecovery(const QString& root) {
    return !WAL::unfinished(root).isEmpty() || pendingCount(readLatest(root)) > 0;
}

Recovery settle(const QString& root, OutlookGateway& gateway) {
    const std::optional<LatestRows> last = tryReadLatest(root);
    const QList<WAL::Open> open = WAL::unfinished(root);
    if (!last) {
        // What the open batches did cannot be told without the ledger: they stay as they are.
        Recovery out;
        out.needed = !open.isEmpty();
        out.blocked = Blocked::unreadableLedger;
        return out;
    }
    const int pending = pendingCount(*last);
    if (open.isEmpty() && pending == 0) return {};
    const WriterLock lock(root);
    if (!lock.held()) {
        // Another run's batches are not interrupted, and a folder that cannot be written keeps
        // what it holds.
        Recovery out;
        out.needed = true;
        out.left = pending;
        out.blocked = lock.blocked();
        return out;
    }
    return settleHeld(root, gateway, open, *last);
}

int recover(const QString& root, OutlookGateway& gateway) {
    return settle(root, gateway).settled;
}

int settlePurges(const WriterLock&, const QString& root, OutlookGateway& gateway) {
    QList<WAL::Open> purges = WAL::unfinished(root);
    purges.removeIf([](const WAL::Open& batch) { return !isPurgeBatch(batch.batch); });
    if (purges.isEmpty()) return 0;
    const std::optional<LatestRows> last = tryReadLatest(root);
    if (!last) return 0;
    int settled = 0;
    for (const WAL::Open& batch : purges)
        settled += settlePurgeBatch(root, batch, *last, gateway).purged;
    return settled;
}

PurgeSettling settlePurge(const WriterLock&, const QString& root, const WAL::Open& batch,
                          const QHash<QString, LedgerRow>& last, OutlookGateway& gateway) {
    return settlePurgeBatch(root, batch, last, gateway);
}

int recover(const WriterLock&, const QString& root, OutlookGateway& gateway) {
    const std::optional<LatestRows> last = tryReadLatest(root);
    if (!last) return 0;
    const QList<WAL::Open> open = WAL::unfinished(root);
    if (open.isEmpty() && pendingCount(*last) == 0) return 0;
    return settleHeld(root, gateway, open, *last).settled;
}

} // namespace Cleanup
