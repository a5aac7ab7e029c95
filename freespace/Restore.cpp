#include "freespace/Restore.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/ExportFile.h"
#include "freespace/Recovery.h"
#include "freespace/SampleCopies.h"
#include "freespace/WriterLock.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace Cleanup {
namespace {

using Phase = RestoreProgress::Phase;
using Indexes = QList<qsizetype>;

// Account, then folder, then the order given: each engine call meets as few folders as it can.
void sortForProcessing(const QList<LedgerRow>& rows, Indexes& order) {
    struct Key {
        QList<uint> account, folder;
    };
    QHash<qsizetype, Key> keys;
    for (const qsizetype i : order)
        keys.insert(i, {nfc(rows[i].meta.account).toUcs4(), nfc(rows[i].meta.folder).toUcs4()});
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Key &x = keys[a], &y = keys[b];
        return std::tie(x.account, x.folder) < std::tie(y.account, y.folder);
    });
}

QList<Indexes> slices(const Indexes& list, qsizetype size) {
    QList<Indexes> out;
    for (qsizetype i = 0; i < list.size(); i += size)
        out.append(list.mid(i, size));
    return out;
}

// Keyed by the NFC form, as every id of the free-space side is compared.
template <class Value> QHash<QString, Value> byNfc(const QHash<QString, Value>& answer) {
    QHash<QString, Value> out;
    for (auto it = answer.begin(); it != answer.end(); ++it)
        out.insert(nfc(it.key()), it.value());
    return out;
}

QSet<QString> nfcSet(const QSet<QString>& texts) {
    QSet<QString> out;
    for (const QString& t : texts)
        out.insert(nfc(t));
    return out;
}

bool movableStatus(Status s) {
    return s == Status::deleted || s == Status::emptied;
}

class Restore {
public:
    Restore(const QString& root, QList<LedgerRow> rows, RestoreGateway& gateway,
            OutlookGateway& removals, qsizetype size, const RestoreProgressFn& progress,
            const ShouldContinue& shouldContinue)
        : root_(root), rows_(std::move(rows)), gateway_(gateway), removals_(removals), size_(size),
          progress_(progress), shouldContinue_(shouldContinue), dealt_(rows_.size(), false) {
        order_.resize(rows_.size());
        std::iota(order_.begin(), order_.end(), 0);
        sortForProcessing(rows_, order_);
    }

    RestoreOutcome run() {
        report(Phase::moving);
        if (rows_.isEmpty()) return out_;
        const WriterLock lock(root_);
        out_.blocked = lock.blocked();
        if (out_.blocked == Blocked::busy || out_.blocked == Blocked::missing) {
            Log::i(out_.blocked == Blocked::busy
                       ? QStringLiteral("restaurare: exportul este folosit de altă operație; "
                                        "nimic restaurat")
                       : QStringLiteral("restaurare: exportul nu mai este la locul lui; nimic "
                                        "restaurat"));
            return finish();
        }
        // A message an interrupted run left pending may be in Deleted Items or in its folder:
        // settled first, it is moved back or imported like any other. A folder that cannot be
        // written keeps what it holds.
        if (lock.held()) recover(lock, root_, removals_);
        if (!takeLedgerStates()) {
            Log::i(QStringLiteral("restaurare: registrul DELETED.csv nu poate fi citit; nimic "
                                  "restaurat"));
            out_.blocked = Blocked::unreadableLedger;
            return finish();
        }
        if (out_.blocked == Blocked::readOnly)
            Log::i(QStringLiteral("restaurare: exportul nu poate fi scris; registrul nu va "
                                  "arăta ce s-a restaurat"));
        Indexes toMove, toImport;
        for (const qsizetype i : order_) {
            const LedgerRow& row = rows_[i];
            if (row.status == Status::pending) {
                // May sit in Deleted Items or in its folder: neither moved nor imported.
                out_.notVerified.append(row.meta.path);
                dealtWith(i);
            } else if (movableStatus(row.status) && !row.meta.outlookID.isEmpty()) {
                toMove.append(i);
            } else {
                toImport.append(i);
            }
        }
        for (const Indexes& slice : slices(toMove, size_))
            if (!moveBack(slice, toImport)) return finish();
        sortForProcessing(rows_, toImport);
        for (const Indexes& slice : slices(toImport, size_))
            if (!import(slice)) return finish();
        return finish();
    }

private:
    // The rows handed over may be older than the ledger: its latest row is the state. False
    // when the ledger is there but cannot be read.
    bool takeLedgerStates() {
        const std::optional<QHash<QString, LedgerRow>> last = tryReadLatest(root_);
        if (!last) return false;
        for (LedgerRow& row : rows_) {
            if (row.meta.outlookID.isEmpty()) continue;
            const auto it = last->constFind(nfc(row.meta.outlookID));
            if (it != last->constEnd()) row.status = it->status;
        }
        return true;
    }

    // The copies of the rows this restore may import, checked against a manifest read once.
    const CopyCheck& copies() {
        if (!copies_) {
            QStringList paths;
            for (const LedgerRow& row : rows_)
                paths.append(row.meta.path);
            copies_.emplace(root_, paths);
        }
        return *copies_;
    }

    bool goOn() {
        if (!shouldContinue_ || shouldContinue_()) return true;
        out_.stopped = true;
        return false;
    }

    void dealtWith(qsizetype i) {
        dealt_[i] = true;
        ++done_;
    }

    QList<LedgerRow> rowsOf(const Indexes& list) const {
        QList<LedgerRow> out;
        for (const qsizetype i : list)
            out.append(rows_[i]);
        return out;
    }

    // Records rows that are back: counted, or uncertain when their rows could not be written.
    // An export that cannot be written counts them all the same: what is back is back.
    void markOrDoubt(const QList<LedgerRow>& rows, int& counter) {
        if (rows.isEmpty()) return;
        if (out_.blocked == Blocked::readOnly) {
            counter += int(rows.size());
            out_.unrecorded += int(rows.size());
        } else if (markRestored(root_, rows)) {
            counter += int(rows.size());
        } else {
            for (const LedgerRow& row : rows)
                out_.notVerified.append(row.meta.path);
        }
    }

    bool moveBack(const Indexes& slice, Indexes& toImport) {
        if (!goOn()) return false;
        const QHash<QString, QString> answer = byNfc(gateway_.moveBack(rowsOf(slice)));
        Indexes moved, unknown;
        for (const qsizetype i : slice) {
            const QString word = answer.value(nfc(rows_[i].meta.outlookID));
            if (word == u"moved")
                moved.append(i);
            else if (word.isEmpty() || word == u"unknown")
                unknown.append(i);
            else
                toImport.append(i); // no longer in Deleted Items: its copy may be imported
        }
        markOrDoubt(rowsOf(moved), out_.movedBack);
        for (const qsizetype i : unknown)
            out_.notVerified.append(rows_[i].meta.path);
        for (const qsizetype i : moved + unknown)
            dealtWith(i);
        report(Phase::moving);
        return true;
    }

    bool import(const Indexes& slice) {
        if (!goOn()) return false;
        // Without a Message-ID or a received time the mail client cannot be asked whether the
        // message is back: it is left to the user rather than risk a second copy.
        QList<LedgerRow> sliceRows;
        QStringList unidentified;
        for (const qsizetype i : slice) {
            if (rows_[i].meta.messageID.isEmpty() && rows_[i].meta.received.isEmpty())
                unidentified.append(rows_[i].meta.path);
            else
                sliceRows.append(rows_[i]);
        }
        const std::optional<QSet<QString>> answer =
            sliceRows.isEmpty() ? QSet<QString>() : gateway_.presentIdentities(sliceRows);
        if (!answer) {
            // Whatever is already back cannot be told apart: importing now could copy it twice.
            Log::i(QStringLiteral("restaurare: Outlook nu a spus ce mesaje are deja; oprită"));
            out_.unanswered = true;
            return false;
        }
        out_.unidentified += unidentified;
        const QSet<QString> present = nfcSet(*answer);
        const RestorePlan plan = restorePlan(copies(), sliceRows, present);

        QList<LedgerRow> duplicates = plan.skipDuplicate, toImport;
        for (const LedgerRow& row : plan.importList) {
            if (!row.meta.messageID.isEmpty() && importedIDs_.contains(nfc(row.meta.messageID)))
                duplicates.append(row);
            else
                toImport.append(row);
        }
        // Already back in its folder: the ledger should no longer call it removed.
        QList<LedgerRow> back;
        for (const LedgerRow& row : duplicates)
            if ((row.status == Status::deleted || row.status == Status::purged ||
                 row.status == Status::emptied) &&
                present.contains(nfc(identity(row.meta))))
                back.append(row);
        if (!back.isEmpty() && out_.blocked != Blocked::readOnly) markRestored(root_, back);
        out_.skippedDuplicate += int(duplicates.size());
        out_.problems += plan.problems;

        if (!toImport.isEmpty()) importRows(toImport);
        for (const qsizetype i : slice)
            dealtWith(i);
        report(Phase::importing);
        return true;
    }

    void importRows(const QList<LedgerRow>& rows) {
        const ExportFiles files(root_);
        // The engine opens what it imports by name: it gets copies in a folder of our own, never
        // a path inside the export that a folder swapped for a link could turn elsewhere.
        const QString copyFolder = SampleCopies::make();
        QList<ImportItem> items;
        QList<LedgerRow> sent;
        for (const LedgerRow& row : rows) {
            // The copy as it lies inside the export; gone since its check: not imported.
            const std::optional<Beneath::File> file = files.open(row.meta.path);
            const QString copy =
                copyFolder + QString::number(items.size()) + QStringLiteral(".eml");
            if (!file || copyFolder.isEmpty() || !Files::copyOpen(file->fd.get(), copy)) {
                out_.problems.append({row.meta.path, Reason::fileMissing});
                continue;
            }
            items.append({row, copy});
            sent.append(row);
        }
        const QHash<QString, QString> newIDs =
            items.isEmpty() ? QHash<QString, QString>() : byNfc(gateway_.importMessages(items));
        SampleCopies::remove(copyFolder);
        if (items.isEmpty()) return;
        QList<VerifyItem> asked;
        for (const LedgerRow& row : sent)
            if (const auto it = newIDs.constFind(nfc(row.meta.path)); it != newIDs.constEnd())
                asked.append({*it, row.meta});
        const QSet<QString> verified = nfcSet(gateway_.verifyImported(asked));
        QList<LedgerRow> confirmed;
        for (const LedgerRow& row : sent) {
            const auto it = newIDs.constFind(nfc(row.meta.path));
            if (it != newIDs.constEnd() && verified.contains(nfc(*it)))
                confirmed.append(row);
            else
                out_.notVerified.append(row.meta.path);
        }
        if (confirmed.isEmpty()) return;
        markOrDoubt(confirmed, out_.imported);
        for (const LedgerRow& row : confirmed)
            if (!row.meta.messageID.isEmpty()) importedIDs_.insert(nfc(row.meta.messageID));
    }

    void report(Phase phase) {
        if (!progress_) return;
        RestoreProgress p;
        p.done = done_;
        p.total = int(rows_.size());
        p.movedBack = out_.movedBack;
        p.phase = phase;
        if (phase == Phase::importing) {
            p.imported = out_.imported;
            p.skipped = out_.skippedDuplicate;
            p.problems = troubles(out_);
        }
        progress_(p);
    }

    RestoreOutcome finish() {
        for (const qsizetype i : order_)
            if (!dealt_[i]) out_.remaining.append(rows_[i].meta.path);
        out_.left = int(out_.remaining.size());
        return out_;
    }

    const QString& root_;
    QList<LedgerRow> rows_;
    RestoreGateway& gateway_;
    OutlookGateway& removals_;
    const qsizetype size_;
    const RestoreProgressFn& progress_;
    const ShouldContinue& shouldContinue_;
    QList<bool> dealt_;
    Indexes order_;
    int done_ = 0;
    RestoreOutcome out_;
    QSet<QString> importedIDs_; // Message-IDs imported by this call
    std::optional<CopyCheck> copies_;
};

} // namespace

RestoreOutcome restore(const QString& root, const QList<LedgerRow>& rows, RestoreGateway& gateway,
                       OutlookGateway& removals, int chunk, const RestoreProgressFn& progress,
                       const ShouldContinue& shouldContinue) {
    return Restore(root, rows, gateway, removals, std::max(chunk, 1), progress, shouldContinue)
        .run();
}

} // namespace Cleanup
