#include "freespace/WriterLock.h"

#include "freespace/CleanupFields.h"
#include "freespace/DurableAppend.h"

#include <QFileInfo>

namespace Cleanup {

WriterLock::WriterLock(const QString& root) : lock_(root + walFile, 0666) {
    // A log made here must survive a crash as the appends' own creation does.
    if (lock_.held() && (!lock_.created() || syncFolderOf(root + walFile))) return;
    if (lock_.busy())
        blocked_ = Blocked::busy;
    else if (!QFileInfo(root).isDir())
        blocked_ = Blocked::missing;
    else
        blocked_ = Blocked::readOnly;
}

} // namespace Cleanup
