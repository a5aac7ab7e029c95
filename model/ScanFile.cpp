/*
 * Reads the scan table and builds the lists of sent years, folders, exports and account types from
 * it. Rows pass through read, then ordered, then load; load keeps the order it is given, so
 * folders come out sorted only if ordered ran first. The first field of a row selects its branch.
 * Sent rows with and without a year are added up by folder id into one export item, while a folder
 * row gives both a folder item and an export item.
 */
#include "model/ScanFile.h"

#include "foundation/NameOrder.h"
#include "foundation/Saturating.h"
#include "foundation/TableReading.h"
#include "model/HiddenFolders.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace ScanFile {
namespace {

// Falls back to 9 when the seventh field is absent, not a number or outside the int range: "2"
// gives 2, 3000000000 gives 9. Sorting and load both use it, so they agree on a row's rank.
int rankOf(const QStringList& row) {
    if (row.size() < 7) return 9;
    const auto rank = Tables::parseInt(row[6]);
    return rank && *rank >= INT_MIN && *rank <= INT_MAX ? int(*rank) : 9;
}

bool isFolderRow(const QStringList& row) {
    return row.size() >= 6 && row[0] == u"F";
}

// An "F" row with what its order needs worked out once.
struct Keyed {
    int account;
    int rank;
    QList<QCollatorSortKey> parts;
    qsizetype at; // file order
};

// Compares paths part by part, so "A" comes before "A/B" and subfolders stay with their parent.
// The file position settles full ties; std::sort is not stable and could otherwise swap equal
// rows.
bool before(const Keyed& a, const Keyed& b) {
    if (a.account != b.account) return a.account < b.account;
    if (a.rank != b.rank) return a.rank < b.rank;
    const qsizetype common = std::min(a.parts.size(), b.parts.size());
    for (qsizetype i = 0; i < common; ++i)
        if (const int c = a.parts[i].compare(b.parts[i])) return c < 0;
    if (a.parts.size() != b.parts.size()) return a.parts.size() < b.parts.size();
    return a.at < b.at;
}

// Refuses numbers that do not fit an int, which the cast would otherwise change into a different
// year.
std::optional<int> yearOf(const QString& field) {
    const auto year = Tables::parseInt(field);
    if (!year || *year < INT_MIN || *year > INT_MAX) return std::nullopt;
    return int(*year);
}

struct SentTotal {
    QString acc;
    QString name;
    qint64 total = 0;
};

} // namespace

Rows read(const QString& path) {
    Rows rows;
    const std::optional<QString> text = Tables::readUtf8(path);
    if (!text) return rows;
    for (const QString& line : Tables::splitLines(*text))
        rows.append(line.split(u'\t'));
    return rows;
}

Rows ordered(const Rows& rows) {
    // The size before the insert is the next number: the first account gets 0, the second 1. Rows
    // of other kinds count too, so an "A" row can fix an account's place.
    QHash<QString, int> accountOrder;
    for (const QStringList& row : rows)
        if (row.size() >= 2 && !accountOrder.contains(row[1]))
            accountOrder.insert(row[1], int(accountOrder.size()));
    Rows out;
    QList<Keyed> folders;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        if (!isFolderRow(row)) {
            out.append(row);
            continue;
        }
        // The collation keys are made once for each row, because the sort compares a row many
        // times. Empty parts are dropped, so "A//B" sorts like "A/B".
        QList<QCollatorSortKey> parts;
        for (const QString& part : row[3].split(u'/', Qt::SkipEmptyParts))
            parts.append(NameOrder::key(part));
        folders.append({accountOrder.value(row[1]), rankOf(row), parts, i});
    }
    std::sort(folders.begin(), folders.end(), before);
    for (const Keyed& k : folders)
        out.append(rows[k.at]);
    return out;
}

Loaded load(const Rows& ordered, const QList<ConfigRow>& cfg,
            const QHash<QString, QString>& exported, const QString& sentLabel) {
    // Sent rows have a map of their own, so a folder id used for both kinds keeps both values.
    // Among rows with the same id the last one wins.
    QHash<QString, QString> appliedSent;
    QHash<QString, QString> appliedOther;
    for (const ConfigRow& row : cfg)
        (row.kind == u"S" ? appliedSent : appliedOther).insert(row.fid, row.applied);
    // `matches` tests the value because its form differs by kind: a comma list of years for "S", a
    // single category for "F".
    const auto configured = [&](const QString& kind, const QString& fid, auto&& matches) {
        return std::any_of(cfg.begin(), cfg.end(), [&](const ConfigRow& r) {
            return r.kind == kind && r.fid == fid && matches(r.value);
        });
    };

    Loaded out;
    out.folderItems.reserve(ordered.size());
    out.exportItems.reserve(ordered.size());
    QHash<QString, SentTotal> sent;
    QStringList sentOrder;
    // The first row of a folder supplies its account and name; later rows add only their count.
    // sentOrder is needed because QHash has no dependable iteration order.
    const auto addSent = [&](const QStringList& row, qint64 n) {
        if (!sent.contains(row[2])) {
            sent.insert(row[2], {row[1], row[3], 0});
            sentOrder.append(row[2]);
        }
        Saturating::addTo(sent[row[2]].total, n);
    };

    for (const QStringList& row : ordered) {
        if (row.size() < 3) continue;
        const QString& kind = row[0];
        const QString& acc = row[1];
        const QString& fid = row[2];
        if (kind == u"A") {
            out.accountTypes.insert(acc, row[2]);
            continue;
        }
        if (row.size() < 5) continue;
        if (kind == u"U") {
            const auto n = Tables::readDigits(row[4]);
            if (!n) continue;
            out.undatedSent.append({fid, acc, row[3], *n});
            addSent(row, *n);
            continue;
        }
        // Field 5 is read from here on. Shorter rows are already gone, so five is the one size
        // left to refuse.
        if (row.size() == 5) continue;
        if (kind == u"S") {
            const auto year = yearOf(row[4]);
            const auto count = Tables::readDigits(row[5]);
            if (!year || !count) continue;
            const QString yearText = QString::number(*year);
            // Splitting compares whole years: "2021,2022" matches 2022, while a plain text search
            // would also find "202".
            const bool isConfigured = configured(QStringLiteral("S"), fid, [&](const QString& v) {
                return v.split(u',').contains(yearText);
            });
            // Folder 12 and year 2021 give the id "S12-2021". A year that is not configured yet
            // starts out selected, unlike folder items, which start unselected.
            out.sentItems.append({.id = u'S' + fid + u'-' + yearText,
                                  .acc = acc,
                                  .fid = fid,
                                  .name = row[3],
                                  .year = *year,
                                  .count = *count,
                                  .configured = isConfigured,
                                  .selected = !isConfigured,
                                  .applied = isConfigured ? appliedSent.value(fid) : QString()});
            addSent(row, *count);
        } else if (kind == u"F") {
            const auto count = Tables::readDigits(row[5]);
            if (!count) continue;
            const int rank = rankOf(row);
            const QString& path = row[3];
            // Skips before both appends, so a hidden folder can be neither labeled nor exported.
            if (HiddenFolders::isHidden(rank, path)) continue;
            const bool isConfigured =
                configured(QStringLiteral("F"), fid, [&](const QString& v) { return v == row[4]; });
            const QString stamp = exported.value(fid);
            // The group is the first path part of a nested folder: "A/B" gives "A", while a plain
            // "A" has none.
            out.folderItems.append({.id = u'F' + fid,
                                    .acc = acc,
                                    .fid = fid,
                                    .path = path,
                                    .cat = row[4],
                                    .count = *count,
                                    .configured = isConfigured,
                                    .selected = false,
                                    .applied = isConfigured ? appliedOther.value(fid) : QString(),
                                    .exported = stamp,
                                    .group = path.contains(u'/')
                                                 ? path.split(u'/', Qt::SkipEmptyParts).value(0)
                                                 : QString(),
                                    .rank = rank});
            out.exportItems.append({.id = QStringLiteral("XF") + fid,
                                    .acc = acc,
                                    .fid = fid,
                                    .kind = QStringLiteral("recv"),
                                    .rel = acc + u'/' + path,
                                    .count = *count,
                                    .title = path,
                                    .selected = false,
                                    .exported = stamp});
        }
    }

    // Prepending reverses the order: sent folders seen as 7, 8 end up as 8, 7, ahead of the
    // received ones. The account order below is taken from this list.
    for (const QString& fid : sentOrder) {
        const SentTotal& s = sent[fid];
        // A folder named like the label, in any case, shows its own name; others get the label in
        // front, as in "Sent · Old".
        const bool plain = s.name.compare(sentLabel, Qt::CaseInsensitive) == 0;
        out.exportItems.prepend(
            {.id = QStringLiteral("XS") + fid,
             .acc = s.acc,
             .fid = fid,
             .kind = QStringLiteral("sent"),
             .rel = s.acc + u'/' + s.name,
             .count = s.total,
             .title = plain ? s.name : sentLabel + QStringLiteral(" · ") + s.name,
             .selected = false,
             .exported = exported.value(fid)});
    }

    QHash<QString, int> rankByFolder;
    for (const FolderItem& f : out.folderItems)
        if (!rankByFolder.contains(f.fid)) rankByFolder.insert(f.fid, f.rank);
    QStringList accounts;
    QHash<QString, QList<ExportItem>> byAccount;
    for (ExportItem& item : out.exportItems) {
        if (!byAccount.contains(item.acc)) accounts.append(item.acc);
        byAccount[item.acc].append(std::move(item));
    }
    // Sent folders rank 2, so received folders of rank 0 or 1 come before them. At equal rank the
    // sent ones stay first, because they were prepended and the sort is stable.
    const auto rank = [&](const ExportItem& item) {
        return item.kind == u"sent" ? 2 : rankByFolder.value(item.fid, 9);
    };
    // The items were moved out above, so the emptied shells must go before the sorted ones are
    // appended.
    out.exportItems.clear();
    for (const QString& acc : accounts) {
        QList<ExportItem>& items = byAccount[acc];
        std::stable_sort(items.begin(), items.end(), [&](const ExportItem& a, const ExportItem& b) {
            return rank(a) < rank(b);
        });
        out.exportItems.append(std::move(items));
    }
    return out;
}

} // namespace ScanFile
