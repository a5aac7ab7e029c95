/*
 * Calls one cleanup helper per kind of leftover; only the run record's path is supplied here.
 */
#include "freespace/Leftovers.h"

#include "engine/CleanExchange.h"
#include "foundation/Files.h"
#include "freespace/RunRecord.h"
#include "freespace/SampleCopies.h"

namespace Leftovers {

void sweep() {
    SampleCopies::sweep();
    CleanExchange::sweepLeftovers();
    Files::removeTemporaries(Cleanup::RunRecord::path());
}

} // namespace Leftovers
