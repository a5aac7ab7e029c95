#pragma once
#include "foundation/ExclusiveLock.h"

#include <QString>

namespace Cleanup {

// Why a run cannot write an export's ledger and write-ahead log.
enum class Blocked {
    none,
    busy,             // another run, in this program or another instance, holds its writer lock
    missing,          // the export folder is not there
    readOnly,         // the folder is there but cannot be written (a read-only mount or copy)
    unreadableLedger, // DELETED.csv is there but cannot be read: what was removed is unknown
};

// Held by every run that writes an export's ledger or write-ahead log (removal, recovery,
// purge, restore), so two runs, in this program or in another instance, never append to one
// export at once. It locks the write-ahead log itself, creating it empty when missing (and then
// syncing the export folder). Taken without waiting: held() false means another run has it, or
// the export cannot be written at all, as blocked() tells.
class WriterLock {
public:
    explicit WriterLock(const QString& root);
    bool held() const { return blocked_ == Blocked::none; }
    // none, busy, missing or readOnly.
    Blocked blocked() const { return blocked_; }

private:
    ExclusiveLock lock_;
    Blocked blocked_ = Blocked::none;
};

} // namespace Cleanup
