/*
 * Folds one run's outcome into a running total; a default Outcome is the neutral start, and
 * nothing is deduplicated, so merging a run twice counts it twice.
 */
#include "freespace/CleanupOutcome.h"

namespace Cleanup {

void Outcome::merge(const Outcome& other) {
    contentAlerts += other.contentAlerts;
    stoppedForContent = stoppedForContent || other.stoppedForContent;
    sampled += other.sampled;
    deleted += other.deleted;
    failed += other.failed;
    unknown += other.unknown;
    skipped += other.skipped;
    bytesFreed += other.bytesFreed;
    cancelled = cancelled || other.cancelled;
    batches += other.batches;
    deletedIDs += other.deletedIDs;
}

} // namespace Cleanup
