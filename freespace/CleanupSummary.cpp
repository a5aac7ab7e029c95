/*
 * Turns the summary's eligible messages into totals per account and folder, narrows them by the
 * chosen folder and year, and words the note on what is kept. The two group lists share one
 * grouping pass, so they sort and label folders alike; proGroups feeds it the list that
 * proEligible has narrowed. Without a summary the lists are empty and the kept count is zero.
 */
#include "freespace/CleanupModel.h"

#include "foundation/Texts.h"

#include <algorithm>

namespace {

using FreeFolder = CleanupModel::FreeFolder;
using FreeGroup = CleanupModel::FreeGroup;

// Accounts in the order of their first message; each account's folders largest first.
QList<FreeGroup> grouped(const QList<Cleanup::Candidate>& candidates) {
    QList<FreeGroup> groups;
    QHash<QString, qsizetype> groupAt;         // account -> index in groups
    // Grows in step with groups, so one index serves both lists. Indexes are stored instead of
    // pointers because a growing list may move its elements.
    QList<QHash<QString, qsizetype>> folderAt; // per group: folder -> index
    for (const Cleanup::Candidate& c : candidates) {
        auto g = groupAt.constFind(c.meta.account);
        if (g == groupAt.constEnd()) {
            g = groupAt.insert(c.meta.account, groups.size());
            groups.append(FreeGroup{c.meta.account, {}});
            folderAt.append(QHash<QString, qsizetype>{});
        }
        // Taken after the possible append above, which could otherwise leave the reference
        // dangling.
        FreeGroup& group = groups[*g];
        auto f = folderAt[*g].constFind(c.meta.folder);
        if (f == folderAt[*g].constEnd()) {
            f = folderAt[*g].insert(c.meta.folder, group.folders.size());
            // An empty folder gets a substitute name for show, while its key stays empty and still
            // matches the messages' own folder value.
            const QString name =
                c.meta.folder.isEmpty() ? AT(QStringLiteral("cl.nofolder")) : c.meta.folder;
            group.folders.append(FreeFolder{c.meta.folder, name, 0, 0});
        }
        FreeFolder& folder = group.folders[*f];
        ++folder.n;
        folder.bytes += c.bytes;
    }
    for (FreeGroup& group : groups)
        std::sort(group.folders.begin(), group.folders.end(),
                  [](const FreeFolder& a, const FreeFolder& b) {
                      // Folders of equal size fall back to the shown name: B with 500 bytes, C
                      // with 900 and A with 500 come out as C, A, B.
                      return a.bytes != b.bytes ? a.bytes > b.bytes : a.name < b.name;
                  });
    return groups;
}

} // namespace

int CleanupModel::FreeGroup::n() const {
    int sum = 0;
    for (const FreeFolder& f : folders)
        sum += f.n;
    return sum;
}

qint64 CleanupModel::FreeGroup::bytes() const {
    qint64 sum = 0;
    for (const FreeFolder& f : folders)
        sum += f.bytes;
    return sum;
}

QList<CleanupModel::FreeGroup> CleanupModel::summaryGroups() const {
    return summary() ? grouped(summary()->eligible) : QList<FreeGroup>{};
}

// A filter applies when it is set and its ignoring flag is off; a message must pass both filters
// if both apply. The order of the eligible list is kept.
QList<Cleanup::Candidate> CleanupModel::proEligible(bool ignoringFolder, bool ignoringYear) const {
    QList<Cleanup::Candidate> list;
    if (!summary()) return list;
    const bool byFolder = !ignoringFolder && proFolder();
    const bool byYear = !ignoringYear && proYear();
    for (const Cleanup::Candidate& c : summary()->eligible) {
        // The account is compared too, since two accounts can hold folders of the same name.
        if (byFolder && (c.meta.account != proFolder()->acc || c.meta.folder != proFolder()->key))
            continue;
        if (byYear && yearKey(c.meta) != *proYear()) continue;
        list.append(c);
    }
    return list;
}

QList<CleanupModel::FreeGroup> CleanupModel::proGroups() const {
    return grouped(proEligible());
}

int CleanupModel::summaryKeptCount() const {
    if (!summary()) return 0;
    return int(std::count_if(
        summary()->excluded.cbegin(), summary()->excluded.cend(), [](const Cleanup::Exclusion& x) {
            return x.reason == Cleanup::Reason::unread || x.reason == Cleanup::Reason::flagged ||
                   x.reason == Cleanup::Reason::tooRecent;
        }));
}

QString CleanupModel::keptNote(const Cleanup::Filters& filters) {
    QStringList parts;
    if (filters.excludeUnread) parts.append(AT(QStringLiteral("cl.k.unread")));
    if (filters.excludeFlagged) parts.append(AT(QStringLiteral("cl.k.flagged")));
    // An age of zero or less adds no part. With unread excluded and 30 days set, the list has two
    // parts, unread first.
    if (filters.minAgeDays > 0)
        parts.append(AT(QStringLiteral("cl.k.recent"),
                        {{QStringLiteral("d"), QString::number(filters.minAgeDays)}}));
    if (parts.isEmpty()) return AT(QStringLiteral("cl.k.nothing"));
    return AT(QStringLiteral("cl.k.list"), {{QStringLiteral("l"), parts.join(u", ")}});
}
