/*
 * Works out what the review window shows and what a removal would take from a pool of candidates.
 * compute first drops what the keep rules hold back, then narrows the rest by the selection into
 * the listed messages, and takes out the user's own keeps to get the chosen ones. The filter rows
 * are counted by facet over the remaining messages minus the user's keeps, not over the listed
 * ones, so a value that is not picked still shows what picking it would give. Refs point into the
 * pool, which must stay unchanged while compute runs.
 */
#include "freespace/FreeSelection.h"

#include "foundation/EnumText.h"
#include "foundation/Texts.h"
#include "freespace/CleanupText.h"
#include "freespace/FacetKeys.h"

#include <QHash>

#include <algorithm>

namespace {

using Facet = FreeSelection::Facet;
using Candidates = QList<Cleanup::Candidate>;
// Candidates of the pool by address: a candidate is large, so the steps between the pool and
// the result pass addresses and the result copies each listed one once.
using Refs = QList<const Cleanup::Candidate*>;
template <class Key> using Rows = QList<FreeSelection::Row<Key>>;

constexpr EnumTexts<FreeSelection::Mode, 2> modeNames{{
    {FreeSelection::Mode::folder, "folder"},
    {FreeSelection::Mode::label, "label"},
}};

// Straight from the text table, with the English text when the key is missing.
QString text(const char* key, const char* english) {
    return STR().value(QString::fromLatin1(key), QString::fromLatin1(english));
}

QString folderName(const QString& key) {
    return key == FacetKeys::none ? text("cl.nofolder", "(no folder)") : key;
}

QString labelName(const QString& key) {
    return key == FacetKeys::none ? text("cl.nolabel", "(no label)") : key;
}

QString yearName(int key) {
    return key == 0 ? text("cl.nodate", "(no date)") : QString::number(key);
}

template <class Key> void byName(Rows<Key>& rows) {
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return Cleanup::codePointLess(a.name, b.name); });
}

// Rows come out of a QHash in no fixed order, so equal counts need the name to settle their place.
template <class Key> void byCountThenName(Rows<Key>& rows) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.n != b.n ? a.n > b.n : Cleanup::codePointLess(a.name, b.name);
    });
}

// The rows of one facet over the counting pool, each counted with that facet left out, and
// the number of messages that pass the other facets.
template <class Key, class KeysOf, class NameOf>
std::pair<Rows<Key>, int> facet(const Refs& pool, const FreeSelection& selection, Facet skipping,
                                KeysOf keysOf, NameOf nameOf) {
    // Counts each message once, while a message with two labels adds to two rows, so the row
    // counts can add up to more than this.
    int all = 0;
    QHash<Key, std::pair<int, qint64>> counts;
    for (const Cleanup::Candidate* c : pool) {
        const bool match = selection.matches(c->meta, skipping);
        if (match) ++all;
        for (const Key& key : keysOf(c->meta)) {
            // Taken before the match is used, so a key whose messages all fail the other facets
            // keeps a row with 0 instead of vanishing from the filter.
            auto& [n, bytes] = counts[key];
            if (match) {
                ++n;
                bytes += c->bytes;
            }
        }
    }
    Rows<Key> rows;
    rows.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        rows.append({it.key(), nameOf(it.key()), it->first, it->second});
    return {rows, all};
}

// The candidates `refs` points at, sharing `whole` when they are all of it.
Candidates copies(const Refs& refs, const Candidates& whole) {
    // The refs are picked from `whole` in order and without repeats, so equal sizes mean equal
    // contents, and returning the list itself shares its data instead of copying candidates.
    if (refs.size() == whole.size()) return whole;
    Candidates out;
    out.reserve(refs.size());
    for (const Cleanup::Candidate* c : refs)
        out.append(*c);
    return out;
}

QList<QString> accountOf(const Cleanup::Meta& m) {
    return {m.account};
}
QList<QString> folderOf(const Cleanup::Meta& m) {
    return {FacetKeys::folderKey(m)};
}
QList<int> yearOf(const Cleanup::Meta& m) {
    return {FacetKeys::yearKey(m)};
}

} // namespace

// An empty set lets everything through. Only the sets of the current mode count: in label mode,
// folders and years left over from folder mode have no effect.
bool FreeSelection::matches(const Cleanup::Meta& meta, std::optional<Facet> skipping) const {
    // An empty optional equals no facet, so without `skipping` nothing is left out.
    const auto skip = [&](Facet f) { return skipping == f; };
    if (!skip(Facet::account) && !accounts.isEmpty() && !accounts.contains(meta.account))
        return false;
    if (mode == Mode::folder) {
        if (!skip(Facet::folder) && !folders.isEmpty() &&
            !folders.contains(FacetKeys::folderKey(meta)))
            return false;
        return skip(Facet::year) || years.isEmpty() || years.contains(FacetKeys::yearKey(meta));
    }
    if (skip(Facet::label) || labels.isEmpty()) return true;
    const QStringList keys = FacetKeys::labelKeys(meta);
    // One shared label is enough: a message with labels A and B passes when only B is picked.
    return std::any_of(keys.begin(), keys.end(),
                       [&](const QString& k) { return labels.contains(k); });
}

// Ignores the other mode's sets and keptByUser, so it can be true while the user holds back single
// messages.
bool FreeSelection::isAll() const {
    if (!accounts.isEmpty()) return false;
    return mode == Mode::folder ? folders.isEmpty() && years.isEmpty() : labels.isEmpty();
}

FreeSelection::Result FreeSelection::compute(const Candidates& pool,
                                             const Cleanup::Filters& filters,
                                             const FreeSelection& selection, const QDateTime& now) {
    Result r;
    r.poolTotal = int(pool.size());
    Refs remaining;
    remaining.reserve(pool.size());
    const Cleanup::KeepTest keep(filters, now);
    for (const Cleanup::Candidate& c : pool) {
        // One reason per message: with both rules on, an unread message that is also flagged
        // counts only as unread, so the three counts never overlap.
        const std::optional<Cleanup::Reason> kept = keep.reason(c.meta);
        if (!kept)
            remaining.append(&c);
        else if (*kept == Cleanup::Reason::unread)
            ++r.keptUnread;
        else if (*kept == Cleanup::Reason::flagged)
            ++r.keptFlagged;
        else
            ++r.keptRecent;
    }
    Refs listed;
    listed.reserve(remaining.size());
    for (const Cleanup::Candidate* c : remaining)
        if (selection.matches(c->meta)) listed.append(c);
    r.listed = copies(listed, pool);

    Refs counting;
    if (selection.keptByUser.isEmpty()) {
        r.chosen = r.listed;
        counting = remaining;
    } else {
        const auto keptByUser = [&](const Cleanup::Candidate* c) {
            return selection.keptByUser.contains(c->meta.path);
        };
        Refs chosen;
        chosen.reserve(listed.size());
        for (const Cleanup::Candidate* c : listed)
            if (!keptByUser(c)) chosen.append(c);
        r.chosen = chosen.size() == listed.size() ? r.listed : copies(chosen, pool);
        // Runs over `remaining`, not `listed`: a message the user keeps counts here even when the
        // current facets hide it.
        for (const Cleanup::Candidate* c : remaining) {
            if (keptByUser(c))
                ++r.keptByUserCount;
            else
                counting.append(c);
        }
    }
    for (const Cleanup::Candidate& c : r.chosen)
        r.bytes += c.bytes;

    std::tie(r.accounts, r.accountsAll) = facet<QString>(
        counting, selection, Facet::account, accountOf, [](const QString& k) { return k; });
    byName(r.accounts);
    if (selection.mode == Mode::label) {
        std::tie(r.labels, r.labelsAll) =
            facet<QString>(counting, selection, Facet::label, FacetKeys::labelKeys, labelName);
        byCountThenName(r.labels);
        QHash<QString, std::pair<int, qint64>> where;
        // Taken from the chosen messages themselves, one folder each, so these counts add up to
        // the size of r.chosen, unlike the label rows.
        for (const Cleanup::Candidate& c : r.chosen) {
            auto& [n, bytes] = where[FacetKeys::folderKey(c.meta)];
            ++n;
            bytes += c.bytes;
        }
        for (auto it = where.cbegin(); it != where.cend(); ++it)
            r.whereAre.append({it.key(), folderName(it.key()), it->first, it->second});
        byCountThenName(r.whereAre);
    } else {
        std::tie(r.folders, r.foldersAll) =
            facet<QString>(counting, selection, Facet::folder, folderOf, folderName);
        byCountThenName(r.folders);
    }
    std::tie(r.years, r.yearsAll) = facet<int>(counting, selection, Facet::year, yearOf, yearName);
    // Newest year first; key 0, for no usable date, ends up last.
    std::sort(r.years.begin(), r.years.end(),
              [](const auto& a, const auto& b) { return a.key > b.key; });
    return r;
}

QString modeText(FreeSelection::Mode mode) {
    return textOf(modeNames, mode);
}

std::optional<FreeSelection::Mode> modeFrom(const QString& text) {
    return valueOf(modeNames, text);
}
