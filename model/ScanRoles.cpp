/*
 * Looks up role ranks in a cached copy of the scan file. Both public functions call refreshRoles()
 * first, and the cache has no lock.
 */
#include "model/ScanFlow.h"

#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "platform/Clock.h"

#include <QFileInfo>

#include <climits>

namespace {

// The ranks of the folders of scan.tsv as of the file's date; an invalid date is the distant past.
struct RoleTable {
    QDateTime fileDate;
    QHash<QString, int> ranks;
};
RoleTable roleCache;
QDateTime roleChecked; // invalid: never

void refreshRoles() {
    const QDateTime now = platform::clock().now();
    // After the clock is set back, roleChecked lies in the future; the last test then forces a new
    // look instead of waiting for the clock to catch up.
    if (roleChecked.isValid() && roleChecked.msecsTo(now) < 1000 && roleChecked <= now) return;
    roleChecked = now;
    const QFileInfo info(Paths::scan());
    // Taken before the file is read, so a write in between shows up as a different date at the
    // next look.
    const QDateTime date = info.exists() ? info.lastModified() : QDateTime();
    if (date == roleCache.fileDate) return;
    QHash<QString, int> ranks;
    for (const QString& line : Tables::readUtf8(Paths::scan()).value_or(QString()).split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 7 || (f[0] != u"T" && f[0] != u"F")) continue;
        const auto rank = Tables::parseInt(f[6]);
        if (rank && *rank >= INT_MIN && *rank <= INT_MAX) ranks.insert(f[2], int(*rank));
    }
    roleCache = {date, ranks};
}

} // namespace

int ScanFlow::roleRank(const ConfigRow& row) {
    if (row.kind == u"S") return 2;
    refreshRoles();
    return roleCache.ranks.value(row.fid, 9);
}

QDateTime ScanFlow::roleStamp() {
    refreshRoles();
    return roleCache.fileDate;
}
