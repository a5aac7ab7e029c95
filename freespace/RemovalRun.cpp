#include "freespace/RemovalRun.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/CleanupWal.h"
#include "freespace/ContentSampling.h"
#include "freespace/WriterLock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <optional>

namespace Cleanup {
namespace {

// The manifest's rows of the candidates' paths, the first of a repeated path.
QHash<QString, ManifestRow> manifestByPath(const QString& root,
                                           const QList<Candidate>& candidates) {
    QSet<QString> wanted;
    for (const Candidate& c : candidates)
        wanted.insert(nfc(c.meta.path));
    QHash<QString, ManifestRow> rows;
    forEachManifestRow(root, [&](ManifestRow&& row) {
        QString key = nfc(row.path);
        if (wanted.contains(key) && !rows.contains(key))
            rows.insert(std::move(key), std::move(row));
    });
    return rows;
}

QList<Candidate> distinctById(const QList<Candidate>& candidates) {
    QList<Candidate> kept;
    QSet<QString> seen;
    for (const Candidate& c : candidates) {
        const QString key = nfc(c.meta.outlookID);
        if (seen.contains(key)) continue;
        seen.insert(key);
        kept.append(c);
    }
    return kept;
}

// The candidates whose exported copy and manifest row still are what the plan saw.
QList<Candidate> filesIntact(const QString& root, const QList<Candidate>& slice,
                             const QHash<QString, ManifestRow>& manifest, Outcome& out) {
    QList<Candidate> passing;
    for (const Candidate& c : slice) {
        const auto row = manifest.constFind(nfc(c.meta.path));
        std::optional<Reason> reason;
        if (row == manifest.constEnd())
            reason = Reason::notInManifest;
        else if (!(reason = fileProblem(root, *row, true)) && row->sha != c.sha)
            reason = Reason::hashChanged;
        if (reason)
            out.skipped.append({c.meta.path, *reason});
        else
            passing.append(c);
    }
    return passing;
}

// The candidates the mail client confirms as the same messages.
QList<Candidate> identityConfirmed(const QList<Candidate>& passing, OutlookGateway& gateway,
                                   Outcome& out) {
    QList<Meta> metas;
    for (const Candidate& c : passing)
        metas.append(c.meta);
    const QSet<QString> confirmed = gateway.identityMatchesBatch(metas);
    QList<Candidate> checked;
    for (const Candidate& c : passing) {
        if (confirmed.contains(c.meta.outlookID))
            checked.append(c);
        else
            out.skipped.append({c.meta.path, Reason::identityMismatch});
    }
    return checked;
}

LedgerRow rowOf(const QString& batch, Status status, const Candidate& c) {
    return {batch, stamp(), status, c.meta, c.sha, c.bytes};
}

// Pending rows appended, read back, then "begin" and the intents: all on disk before the
// mail client is touched. The read-back covers only what this append added: the writer lock
// keeps every other writer out, so that is where the batch's rows must be the latest.
std::optional<RunError> writeAhead(const QString& root, const QString& batch,
                                   const QList<Candidate>& members) {
    QList<LedgerRow> pending;
    for (const Candidate& c : members)
        pending.append(rowOf(batch, Status::pending, c));
    const qint64 before = ledgerSize(root);
    if (!appendLedger(root, pending)) return RunError{RunError::ledger, QStringLiteral("ledger")};
    const QHash<QString, LedgerRow> appended = readLatest(root, before);
    for (const Candidate& c : members) {
        const auto row = appended.constFind(nfc(c.meta.outlookID));
        if (row == appended.constEnd() || row->batch != batch)
            return RunError{RunError::ledgerVerify, QStringLiteral("ledger-verify")};
    }
    // "begin" and every intent reach the disk together, with one sync for the batch.
    QList<WAL::Undecided> intents;
    for (const Candidate& c : members)
        intents.append({c.meta.outlookID, c.meta.path});
    if (!WAL::beginBatch(root, batch, intents)) return RunError{RunError::log, {}};
    return std::nullopt;
}

QStringList idsOf(const QList<Candidate>& members) {
    QStringList ids;
    for (const Candidate& c : members)
        ids.append(c.meta.outlookID);
    return ids;
}

void requestRemoval(OutlookGateway& gateway, const QStringList& ids) {
    try {
        gateway.deleteBatch(ids);
    } catch (const Crash&) {
        throw;
    } catch (...) {
        // What happened is decided by the existence question that follows.
    }
}

} // namespace

QString newBatchId(QChar kind) {
    QString time = stamp();
    time.replace(u' ', u'T').remove(u':');
    return kind + time + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(6).toUpper();
}

Execution execute(const QString& root, const QList<Candidate>& candidates, OutlookGateway& gateway,
                  int batchSize, bool sampling, const std::function<bool()>& shouldContinue,
                  const std::function<void(int, int)>& progress) {
    Execution run;
    Outcome& out = run.outcome;
    if (!QFileInfo::exists(root + manifestFile)) {
        for (const Candidate& c : candidates)
            out.skipped.append({c.meta.path, Reason::unreadableDestination});
        return run;
    }
    const QList<Candidate> kept = distinctById(candidates);
    const QHash<QString, ManifestRow> manifest = manifestByPath(root, kept);
    const int total = int(kept.size());
    const int size = std::max(batchSize, 1);
    const auto goOn = [&] { return !shouldContinue || shouldContinue(); };
    std::optional<WriterLock> lock; // taken at the first write, so a run that writes nothing
                                    // leaves no file behind
    int done = 0;
    for (int start = 0; start < total; start += size) {
        if (!goOn()) {
            out.cancelled = true;
            return run;
        }
        const QString batch = newBatchId();
        const QList<Candidate> checked = identityConfirmed(
            filesIntact(root, kept.mid(start, size), manifest, out), gateway, out);
        if (checked.isEmpty()) continue;
        QList<Candidate> members = checked;
        if (sampling) {
            Sample sample = judgeSample(root, checked, gateway, out);
            if (sample.verdict == SampleVerdict::stop) return run;
            if (sample.verdict == SampleVerdict::hold) continue;
            members = std::move(sample.batch);
        }

        // Asked again after the checks, before anything is written: a message written ahead is
        // asked for, so a stop never leaves one pending that was never tried.
        if (!goOn()) {
            out.cancelled = true;
            return run;
        }
        if (!lock) lock.emplace(root);
        if (!lock->held()) {
            run.error = RunError{RunError::ledger, QStringLiteral("ledger")};
            return run;
        }
        if ((run.error = writeAhead(root, batch, members))) return run;

        const QStringList ids = idsOf(members);
        requestRemoval(gateway, ids);
        const std::optional<QSet<QString>> present = gateway.existsBatch(ids);
        ++out.batches;
        if (!present) {
            out.unknown += int(members.size()); // left open for the recovery
            continue;
        }
        // Every final row, then every result and the end: one synced append each, so each
        // message's row still reaches the disk before its result.
        QList<LedgerRow> finals;
        QList<std::pair<QString, QString>> results;
        for (const Candidate& c : members) {
            const bool still = present->contains(c.meta.outlookID);
            finals.append(rowOf(batch, still ? Status::failed : Status::deleted, c));
            results.append(
                {c.meta.outlookID, still ? QStringLiteral("failed") : QStringLiteral("deleted")});
        }
        appendLedger(root, finals);
        WAL::endBatch(root, batch, results);
        for (const Candidate& c : members) {
            if (present->contains(c.meta.outlookID)) {
                ++out.failed;
            } else {
                ++out.deleted;
                out.bytesFreed += c.bytes;
                out.deletedIDs.append(c.meta.outlookID);
            }
            if (progress) progress(++done, total);
        }
    }
    return run;
}

} // namespace Cleanup
