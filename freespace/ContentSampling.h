#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupOutcome.h"
#include "freespace/CleanupPlan.h"

#include <QList>
#include <QString>

// Before a batch leaves the mail client, an evenly spread sample of it is compared with the
// exported files: the file and identity checks cannot see a message whose content changed.
namespace Cleanup {

// The 0-based positions to sample in a batch of `count` messages, ascending: the first and the
// last always, and one more for every further 25 messages from 50 on.
QList<int> samplePositions(int count);

enum class SampleVerdict {
    stop, // a sampled message differs: the whole run ends, nothing of this batch is written
    hold, // no sampled message could be judged: the whole batch stays
    goOn, // the batch goes on without the sampled messages that were not judged alike
};

struct Sample {
    SampleVerdict verdict = SampleVerdict::goOn;
    QList<Candidate> batch; // what goes on, in order (goOn only)
};

// Asks the mail client to compare the sample of `checked` (the messages of one batch that passed
// the file and identity checks, in order; files under `root`) and judges the answer. The
// outcome takes the number sampled and, as the verdict says, the alerts, the exclusions and the
// stop.
Sample judgeSample(const QString& root, const QList<Candidate>& checked, OutlookGateway& gateway,
                   Outcome& outcome);

} // namespace Cleanup
