#include "freespace/WriterLock.h"

#include "freespace/CleanupFields.h"
#include "freespace/DurableAppend.h"

namespace Cleanup {

WriterLock::WriterLock(const QString& root) : lock_(root + walFile, 0666) {
    // A log made here must survive a crash as the appends' own creation does.
    held_ = lock_.held() && (!lock_.created() || syncFolderOf(root + walFile));
}

} // namespace Cleanup
