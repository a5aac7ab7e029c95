#pragma once
#include "foundation/ExclusiveLock.h"

#include <QString>

namespace Cleanup {

// Held by every run that writes an export's ledger or write-ahead log (removal, recovery,
// purge, restore), so two runs, in this program or in another instance, never append to one
// export at once. It locks the write-ahead log itself, creating it empty when missing (and then
// syncing the export folder). Taken without waiting: held() false means another run has it.
class WriterLock {
public:
    explicit WriterLock(const QString& root);
    bool held() const { return held_; }

private:
    ExclusiveLock lock_;
    bool held_ = false;
};

} // namespace Cleanup
