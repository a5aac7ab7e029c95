/*
 * Joins the plans of several exports into one in which each eligible message comes from a single
 * export, and then weeds out messages the mail client no longer has. planAll needs the records of
 * all roots before it plans any, because ownership and the newest ledger row of a message depend
 * on every export. dropMissing asks the gateway in batches, writes the answers into the presence
 * cache, and leaves the filtering to excludeGone, which works from the cache alone. In planAll,
 * `out.roots` and `records` share one index throughout.
 */
#include "freespace/MultiPlan.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/ExportRecords.h"
#include "platform/Clock.h"
#include "platform/Parallel.h"

#include <QFile>

#include <sys/stat.h>

#include <vector>

namespace Cleanup {
namespace {

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The same root named twice would be planned and merged twice.
QStringList withoutRepeats(const QStringList& roots) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& root : roots)
        if (!seen.contains(nfc(root))) {
            seen.insert(nfc(root));
            out.append(root);
        }
    return out;
}

} // namespace

MultiPlan planAll(const QStringList& givenRoots, const Filters& filters, const QDateTime& now,
                  bool rehash, const std::optional<QSet<QString>>& allowedAccounts,
                  bool trustUntouched, const Progress& progress) {
    MultiPlan out;
    QList<ExportRecords> records; // per planned root, read once for ownership and the plan
    for (const QString& root : withoutRepeats(givenRoots)) {
        // Without a metadata file the root is only reported as legacy, neither read nor planned.
        if (!exists(root + metaFile)) {
            out.legacyRoots.append(root);
            continue;
        }
        out.roots.append(root);
        records.append(readRecords(root));
        if (!records.back().ledgerReadable) out.unreadableLedgers.append(root);
        if (!records.back().writable) out.readOnlyRoots.append(root);
    }

    QHash<QString, qsizetype> owner; // mail-client id -> index of the first root listing it
    QHash<QString, LedgerRow> newest;
    qsizetype total = 0;
    for (qsizetype r = 0; r < out.roots.size(); ++r) {
        for (const Meta& meta : records[r].metas)
            if (!meta.outlookID.isEmpty() && !owner.contains(nfc(meta.outlookID)))
                owner.insert(nfc(meta.outlookID), r);
        for (const auto& [id, row] : records[r].last.asKeyValueRange()) {
            const auto kept = newest.constFind(id);
            // Strictly later, so on equal times the row of the earlier root stays.
            if (kept == newest.constEnd() || row.time > kept->time) newest.insert(id, row);
        }
        total += records[r].metas.size();
    }
    // Keeps progress from reporting a total of 0 when no export holds a message.
    total = std::max<qsizetype>(total, 1);
    for (qsizetype r = 0; r < out.roots.size(); ++r) {
        Held& held = out.held[out.roots[r]];
        held.messages = int(records[r].metas.size());
        // As the plans decide: the export's own last row, or the newest of any export.
        const auto removed = [](const QHash<QString, LedgerRow>& rows, const QString& id) {
            const auto row = rows.constFind(id);
            return row != rows.constEnd() && countsAsRemoved(row->status);
        };
        // Counts by export, not by owner: a removed message held by two exports is counted in
        // both.
        for (const Meta& meta : records[r].metas) {
            const QString id = nfc(meta.outlookID);
            if (removed(records[r].last, id) || removed(newest, id)) ++held.removed;
        }
    }

    qsizetype offset = 0;
    for (qsizetype r = 0; r < out.roots.size(); ++r) {
        const QString& root = out.roots[r];
        Progress scaled;
        if (progress)
            scaled = [&](qsizetype done, qsizetype) {
                // With exports of 300 and 700 messages, step 50 of the second is reported as 350
                // of 1000.
                progress(std::min(offset + done, total), total);
            };
        Plan own =
            plan(root, records[r], filters, now, rehash, allowedAccounts, trustUntouched, scaled);
        offset += records[r].metas.size();
        // A message without an id has no owner: the default -1 equals no index, so it fails here
        // for every root.
        const auto owns = [&](const QString& id) { return owner.value(nfc(id), -1) == r; };
        out.plan.eligible.reserve(out.plan.eligible.size() + own.eligible.size());
        for (Candidate& c : own.eligible) {
            if (!owns(c.meta.outlookID)) continue; // another export's copy counts
            // The export's own ledger may not know of a removal recorded by another one, so the
            // newest row decides again here.
            const auto last = newest.constFind(nfc(c.meta.outlookID));
            if (last != newest.constEnd() && countsAsRemoved(last->status)) {
                out.plan.excluded.append({c.meta.path, Reason::alreadyDeleted});
                continue;
            }
            out.rootOf.insert(nfc(c.meta.outlookID), root);
            out.plan.eligible.append(std::move(c));
        }
        // An exclusion with metadata is reported by the owning export only; one whose path has no
        // metadata cannot be attributed and is kept.
        for (const Exclusion& x : own.excluded) {
            const auto meta = records[r].metas.constFind(nfc(x.path));
            if (meta != records[r].metas.constEnd() &&
                (meta->outlookID.isEmpty() || !owns(meta->outlookID)))
                continue;
            out.plan.excluded.append(x);
        }
    }
    return out;
}

Plan excludeGone(const Plan& plan, const PresenceCache& cache) {
    Plan out;
    out.excluded = plan.excluded;
    out.eligible.reserve(plan.eligible.size());
    for (const Candidate& c : plan.eligible) {
        if (cache.isGone(c.meta.outlookID))
            out.excluded.append({c.meta.path, Reason::notInOutlook});
        else
            out.eligible.append(c);
    }
    return out;
}

Presence dropMissing(const Plan& plan, OutlookGateway& gateway, PresenceCache& cache,
                     qsizetype batch, const Progress& progress,
                     const std::function<void()>& batchDone,
                     const std::function<bool()>& shouldContinue) {
    // A step of 0 would never advance the loop that cuts the questions.
    batch = std::max<qsizetype>(batch, 1);
    const QDateTime now = platform::clock().now();
    QStringList ids;
    for (const Candidate& c : plan.eligible)
        if (cache.needsCheck(c.meta.outlookID, now)) ids.append(c.meta.outlookID);
    const qsizetype n = ids.size();
    if (progress) progress(0, n);
    QList<QStringList> questions;
    // 250 ids in batches of 100 give questions of 100, 100 and 50.
    for (qsizetype done = 0; done < n; done += batch)
        questions.append(ids.mid(done, std::min(batch, n - done)));
    // One slot per question, sized beforehand, so calls running at once write to separate elements
    // and never resize the vector.
    std::vector<std::optional<QSet<QString>>> answers(size_t(questions.size()));
    qsizetype done = 0;
    // The answers are recorded in question order, so the cache learns what a run of one
    // question at a time would have, up to the first question left without an answer.
    const bool complete = inOrder(
        questions.size(), gateway.existsAtOnce(),
        [&](qsizetype q) { answers[size_t(q)] = gateway.existsBatch(questions[q]); },
        [&](qsizetype q) {
            const std::optional<QSet<QString>> still = std::move(answers[size_t(q)]);
            // No answer is not the same as an empty one: nothing is recorded, and the messages
            // stay in the plan unless the cache already holds them as gone.
            if (!still) return false;
            cache.record(*still, questions[q], platform::clock().now());
            done += questions[q].size();
            if (progress) progress(done, n);
            if (batchDone) batchDone();
            return true;
        },
        shouldContinue);
    // Filters even when the check stopped early, using whatever the cache knows by then.
    return {excludeGone(plan, cache), complete};
}

} // namespace Cleanup
