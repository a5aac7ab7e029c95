/*
 * Works out which messages an export covers and which folders their files go into. The list file
 * is sorted into folder ids, accounts and categories; either selection then walks the mailbox
 * through one shared helper that applies the year range and a message test, so both place files
 * alike. Nothing is kept between calls.
 */
#include "standin/ExportScope.h"

#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/LocalYear.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace ExportScope {
namespace {

// A year of the range: digits only, 0 meaning open.
std::optional<int> rangeYear(const QString& text) {
    // The limit of four digits keeps toInt from overflowing. An open side must be written out:
    // "2019:" is refused, "2019:0" parses.
    if (text.isEmpty() || text.size() > 4) return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toInt();
}

// folder.account is an index into accounts(), so the folder must come from this same mailbox.
QString accountName(const Mailbox& box, const Mailbox::Folder& folder) {
    return box.accounts()[folder.account].name;
}

} // namespace

std::optional<YearRange> YearRange::parse(const QString& text) {
    const QStringList parts = text.split(u':');
    if (parts.size() != 2) return std::nullopt;
    const auto from = rangeYear(parts[0]);
    const auto to = rangeYear(parts[1]);
    if (!from || !to) return std::nullopt;
    return YearRange{*from, *to};
}

bool YearRange::contains(qint64 received) const {
    if (all()) return true;
    const auto year = yearOf(received);
    // Both ends are included: "2019:2020" takes 2019 and 2020. A message without a date fails
    // here, so only "0:0" lets it in.
    return year && (from == 0 || *year >= from) && (to == 0 || *year <= to);
}

std::optional<int> yearOf(qint64 received) {
    if (received <= 0) return std::nullopt;
    return localYear(received);
}

std::optional<List> readList(const QString& path) {
    const auto text = Tables::readUtf8(path);
    if (!text) return std::nullopt;
    List list;
    for (const QString& line : text->split(u'\n')) {
        const QStringList f = line.split(u'\t');
        // Columns after the second are not looked at, and a row with any other first field is
        // passed over.
        if (f.size() < 2 || f[1].isEmpty()) continue;
        if (f[0] == u"E")
            list.folders.append(f[1]);
        else if (f[0] == u"A")
            list.accounts.append(f[1]);
        else if (f[0] == u"C")
            list.categories.append(f[1]);
    }
    return list;
}

namespace {

// The messages of `folder` inside the range that `wanted` takes, below the account's name and
// the folder's path.
void addFolder(const Mailbox& box, const Mailbox::Folder& folder, const YearRange& range,
               const std::function<bool(const Mailbox::Message&)>& wanted, QList<Item>& items) {
    QStringList dir{component(accountName(box, folder))};
    for (const QString& name : folder.path)
        dir.append(component(name));
    // The label keeps the account's name as it stands, while dir holds the form cleaned for the
    // disk.
    const QString label = accountName(box, folder) + u'/' + folder.pathText();
    for (const QString& id : box.messagesIn(folder.id)) {
        const Mailbox::Message* m = box.message(id);
        if (range.contains(m->facts.received) && wanted(*m))
            items.append({id, folder.id, dir, label});
    }
}

} // namespace

QList<Item> byFolder(const Mailbox& box, const List& list, const YearRange& range) {
    QList<Item> items;
    QSet<QString> seen;
    for (const QString& fid : list.folders) {
        const Mailbox::Folder* folder = box.folder(fid);
        // An id the mailbox does not know is skipped, and one listed twice counts only at its
        // first place, so its messages are not added again.
        if (!folder || seen.contains(fid)) continue;
        seen.insert(fid);
        addFolder(
            box, *folder, range, [](const Mailbox::Message&) { return true; }, items);
    }
    return items;
}

QList<Item> byCategory(const Mailbox& box, const List& list, const YearRange& range) {
    QList<Item> items;
    const QSet<QString> accounts(list.accounts.begin(), list.accounts.end());
    const QSet<QString> categories(list.categories.begin(), list.categories.end());
    const auto labeled = [&](const Mailbox::Message& m) {
        return std::any_of(m.facts.categories.begin(), m.facts.categories.end(),
                           [&](const QString& c) { return categories.contains(c); });
    };
    // Items follow the mailbox's folder order, not the list's; an empty account or category list
    // selects nothing.
    for (const Mailbox::Folder& folder : box.folders())
        if (accounts.contains(accountName(box, folder)))
            addFolder(box, folder, range, labeled, items);
    return items;
}

QString component(const QString& name) {
    QString out;
    for (QChar c : Tables::cleanField(name))
        out += (c == u'/' || c.category() == QChar::Other_Control) ? QChar(u'-') : c;
    out = out.trimmed();
    // Tested after trimming, so that a name of ".." with spaces around it is caught too. Longer
    // names lose only the leading dot: "../x" has become "..-x" by now and ends as "_.-x".
    if (out.isEmpty() || out == u"." || out == u"..") return QStringLiteral("_");
    if (out.startsWith(u'.')) out.replace(0, 1, u'_');
    return out;
}

} // namespace ExportScope
