#include "freespace/Recovery.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CleanupWal.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace Cleanup {
namespace {

bool anyPending(const QHash<QString, LedgerRow>& last) {
    return std::any_of(last.cbegin(), last.cend(),
                       [](const LedgerRow& row) { return row.status == Status::pending; });
}

// The mail client's answer for one message: still there, gone, or none.
std::optional<bool> stillThere(OutlookGateway& gateway, const QString& outlookID) {
    const std::optional<QSet<QString>> present = gateway.existsBatch({outlookID});
    if (!present) return std::nullopt;
    return present->contains(outlookID);
}

// The pending row again, now with the answer.
bool settle(const QString& root, LedgerRow row, bool present) {
    row.time = stamp();
    row.status = present ? Status::failed : Status::deleted;
    return appendLedger(root, {row});
}

} // namespace

bool needsRecovery(const QString& root) {
    return !WAL::unfinished(root).isEmpty() || anyPending(readLatest(root));
}

int recover(const QString& root, OutlookGateway& gateway) {
    if (!needsRecovery(root)) return 0;
    const WriterLock lock(root);
    if (!lock.held()) return 0;
    return recover(lock, root, gateway);
}

int recover(const WriterLock&, const QString& root, OutlookGateway& gateway) {
    int settled = 0;
    const QHash<QString, LedgerRow> last = readLatest(root);
    for (const WAL::Open& open : WAL::unfinished(root)) {
        for (const WAL::Undecided& u : open.undecided) {
            const auto row = last.constFind(nfc(u.outlookID));
            if (row == last.constEnd() || row->status != Status::pending) {
                WAL::result(root, open.batch, u.outlookID, QStringLiteral("skipped"));
                continue;
            }
            const std::optional<bool> present = stillThere(gateway, u.outlookID);
            if (!present) continue; // stays pending
            // A row that could not be written leaves the message pending for the next call.
            settle(root, *row, *present);
            WAL::result(root, open.batch, u.outlookID,
                        *present ? QStringLiteral("failed") : QStringLiteral("deleted"));
            ++settled;
        }
        WAL::end(root, open.batch);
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
        if (!present) continue;
        settle(root, row, *present);
        ++settled;
    }
    return settled;
}

} // namespace Cleanup
