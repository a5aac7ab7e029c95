/*
 * Picks evenly spread positions in a batch, has the gateway compare those messages with their
 * exported files, and turns the verdicts into stop, hold or go on. A mismatch outweighs all else,
 * then comes the case of no match at all; otherwise the batch goes on without the sampled messages
 * that did not match. Messages held back are recorded in the outcome with their reason.
 */
#include "freespace/ContentSampling.h"

#include "freespace/CleanupText.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Cleanup {

QList<int> samplePositions(int count) {
    if (count < 1) return {};
    if (count == 1) return {0};
    // From 25 messages on this is count / 25 + 1: 49 gives 2, 50 gives 3, 100 gives 5. It is at
    // least 2 here, so the division by samples - 1 below is never by zero.
    const int samples = count <= 24 ? 2 : std::min(count / 25 + 1, count);
    QList<int> positions;
    // For 50 messages the steps are 0, 24.5 and 49, so the positions are 0, 25 and 49.
    for (int i = 0; i < samples; ++i) {
        // std::round takes halves away from zero.
        const int p = int(std::round(double(i) * double(count - 1) / double(samples - 1)));
        if (!positions.contains(p)) positions.append(p);
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

Sample judgeSample(const QString& root, const QList<Candidate>& checked, OutlookGateway& gateway,
                   Outcome& outcome) {
    // An empty batch gives no positions, hence no match, and ends in hold.
    const QList<int> positions = samplePositions(int(checked.size()));
    QList<ContentItem> items;
    for (const int p : positions)
        items.append({checked[p].meta, root});
    outcome.sampled += int(positions.size());
    const QHash<QString, ContentCheck> verdicts = gateway.contentCheck(items);
    const auto verdictOf = [&](int p) {
        return verdicts.value(checked[p].meta.outlookID, ContentCheck::unknown);
    };

    QSet<int> mismatched;
    // Kept by NFC id and not by position, so the final pass drops every candidate that shares the
    // id.
    QSet<QString> notMatched; // sampled ids without a "match"
    bool anyMatch = false;
    for (const int p : positions) {
        const ContentCheck verdict = verdictOf(p);
        if (verdict == ContentCheck::mismatch) mismatched.insert(p);
        if (verdict == ContentCheck::match)
            anyMatch = true;
        else
            notMatched.insert(nfc(checked[p].meta.outlookID));
    }

    if (!mismatched.isEmpty()) {
        for (const int p : positions)
            if (mismatched.contains(p)) {
                const Meta& m = checked[p].meta;
                outcome.contentAlerts.append({m.subject, m.folder, m.path});
            }
        // One mismatch holds the whole batch: the differing samples get contentMismatch, all
        // others batchHeld, including samples that matched.
        for (int i = 0; i < checked.size(); ++i)
            outcome.skipped.append({checked[i].meta.path, mismatched.contains(i)
                                                              ? Reason::contentMismatch
                                                              : Reason::batchHeld});
        outcome.stoppedForContent = true;
        return {SampleVerdict::stop, {}};
    }
    if (!anyMatch) {
        for (const Candidate& c : checked)
            outcome.skipped.append({c.meta.path, Reason::contentUnknown});
        return {SampleVerdict::hold, {}};
    }
    Sample sample;
    // Messages outside the sample go on, as their ids are not in notMatched. With 50 distinct ids
    // and position 25 unknown, 49 go on.
    for (const Candidate& c : checked) {
        if (notMatched.contains(nfc(c.meta.outlookID)))
            outcome.skipped.append({c.meta.path, Reason::contentUnknown});
        else
            sample.batch.append(c);
    }
    return sample;
}

} // namespace Cleanup
