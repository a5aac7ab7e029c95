/*
 * Turns lists and chart clicks into what the pro panels show and select. Chart keys make a round
 * trip: folderItems writes them with folderKey and pickFolder reads them back through folderOf,
 * while yearItems writes the year as decimal text for pickYear to parse with yearOf. A change to
 * one side of a pair therefore needs the same change on the other. The current pick is passed in
 * and the new one returned, so the caller holds the selection.
 */
#include "ui/pro/ProPanelRules.h"

#include <QRegularExpression>
#include <QSet>

namespace ProExport {

namespace {
// Adds a slash only where the last character is not one: "/a" and "/a/" become equal, but "/a//"
// stays different.
QString slashed(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}
} // namespace

bool same(const QString& a, const QString& b) {
    // Without this check two empty paths would both become "/" and count as the same export.
    if (a.isEmpty() || b.isEmpty()) return false;
    return slashed(a) == slashed(b);
}

std::optional<ExportInfo> selected(const QList<ExportInfo>& listed, const QString& chosen) {
    if (listed.isEmpty()) return std::nullopt;
    for (const ExportInfo& e : listed)
        if (same(e.root, chosen)) return e;
    // Reached when `chosen` is empty or its export is no longer listed.
    return listed.first();
}

} // namespace ProExport

namespace ProCleanup {

namespace {
constexpr QChar separator(0x0002);
}

QString folderKey(const QString& account, const QString& folder) {
    return account + separator + folder;
}

CleanupModel::ProFolderSel folderOf(const QString& key) {
    // value() gives an empty string for a missing part, so a key without a separator becomes a
    // first part with an empty second one. Text after a second separator is dropped.
    const QStringList parts = key.split(separator);
    return {parts.value(0), parts.value(1)};
}

std::optional<int> yearOf(const QString& key) {
    // \A and \z bind the whole key; with $ in place of \z, a trailing newline would also pass.
    static const QRegularExpression decimal(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!decimal.match(key).hasMatch()) return std::nullopt;
    bool ok = false;
    // The pattern sets no limit on length: "99999999999" matches it but does not fit an int, so
    // `ok` turns false and the result is none.
    const int year = key.toInt(&ok);
    return ok ? std::optional(year) : std::nullopt;
}

std::optional<CleanupModel::ProFolderSel>
pickFolder(const DonutSlice& slice, const std::optional<CleanupModel::ProFolderSel>& current) {
    if (!slice.key) return current;
    const CleanupModel::ProFolderSel picked = folderOf(*slice.key);
    // An empty `current` never equals a value, so a first click selects and a second click on the
    // same slice clears.
    if (current == picked) return std::nullopt;
    return picked;
}

std::optional<int> pickYear(const DonutSlice& slice, const std::optional<int>& current) {
    const std::optional<int> year = slice.key ? yearOf(*slice.key) : std::nullopt;
    // Tests whether there is a year, not its value: the slice for year 0 has the key "0" and can
    // be picked like the others.
    if (!year) return current;
    if (current == year) return std::nullopt;
    return year;
}

QList<ProPalette::Keyed> folderItems(const QList<Cleanup::Candidate>& candidates,
                                     const std::function<QString(const QString&)>& accLabel,
                                     const QString& noFolder) {
    // A pass of its own, because the first label already depends on how many accounts there are in
    // the whole list.
    QSet<QString> accounts;
    for (const Cleanup::Candidate& c : candidates)
        accounts.insert(c.meta.account);
    const bool prefixed = accounts.size() >= 2;
    QList<ProPalette::Keyed> items;
    // Holds positions, not pointers, since appending to `items` may move its elements.
    QHash<QString, qsizetype> at; // key -> its place in items
    for (const Cleanup::Candidate& c : candidates) {
        const QString key = folderKey(c.meta.account, c.meta.folder);
        auto found = at.constFind(key);
        if (found == at.constEnd()) {
            const QString name =
                CleanupModel::shortFolder(c.meta.folder.isEmpty() ? noFolder : c.meta.folder);
            const QString label =
                prefixed ? accLabel(c.meta.account) + QStringLiteral(" \u00B7 ") + name : name;
            // The size is read before the append, so it is the index the new item is about to get.
            // `found` is set again because the insert may invalidate the earlier iterator.
            found = at.insert(key, items.size());
            items.append({label, 0.0, key});
        }
        // Runs for new and known keys alike: an item starts at 0.0, so candidates of 100 and 50
        // bytes in one folder add up to 150.
        std::get<1>(items[*found]) += double(c.bytes);
    }
    return items;
}

QList<ProPalette::Keyed> yearItems(const QList<Cleanup::Candidate>& candidates) {
    // Keeps the years in order of first appearance, which the hash alone would not.
    QList<int> order;
    QHash<int, int> counts;
    for (const Cleanup::Candidate& c : candidates) {
        const int year = CleanupModel::yearKey(c.meta);
        if (!counts.contains(year)) order.append(year);
        ++counts[year];
    }
    QList<ProPalette::Keyed> items;
    for (int year : order)
        items.append({year == 0 ? QStringLiteral("\u2014") : QString::number(year),
                      double(counts.value(year)), QString::number(year)});
    return items;
}

} // namespace ProCleanup

namespace ProLabels {

QMap<QString, int> labelCounts(const QList<ManagedLabelGroup>& groups) {
    QMap<QString, int> counts;
    // A name new to the map starts at 0, and equal names merge across groups: 3 folders in one and
    // 4 in another give 7. The map hands the names out sorted.
    for (const ManagedLabelGroup& group : groups)
        for (const ManagedLabel& label : group.labels)
            counts[label.name] += label.folders;
    return counts;
}

} // namespace ProLabels

namespace ProHistoryLine {

std::optional<HistRow> pick(const QList<HistRow>& rows, const QString& id) {
    if (rows.isEmpty()) return std::nullopt;
    for (const HistRow& row : rows)
        if (row.id() == id) return row;
    return rows.first();
}

} // namespace ProHistoryLine
