#include "standin/ExportScope.h"

#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/LocalYear.h"

#include <QSet>

namespace ExportScope {
namespace {

// A year of the range: digits only, 0 meaning open.
std::optional<int> rangeYear(const QString& text) {
    if (text.isEmpty() || text.size() > 4) return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toInt();
}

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

QList<Item> byFolder(const Mailbox& box, const List& list, const YearRange& range) {
    QList<Item> items;
    QSet<QString> seen;
    for (const QString& fid : list.folders) {
        const Mailbox::Folder* folder = box.folder(fid);
        if (!folder || seen.contains(fid)) continue;
        seen.insert(fid);
        QStringList dir{component(accountName(box, *folder))};
        for (const QString& name : folder->path)
            dir.append(component(name));
        const QString label = accountName(box, *folder) + u'/' + folder->pathText();
        for (const QString& id : box.messagesIn(fid))
            if (range.contains(box.message(id)->facts.received))
                items.append({id, fid, dir, label});
    }
    return items;
}

QList<Item> byCategory(const Mailbox& box, const List& list, const YearRange& range) {
    QList<Item> items;
    const QSet<QString> accounts(list.accounts.begin(), list.accounts.end());
    for (int a = 0; a < box.accounts().size(); ++a) {
        const QString& account = box.accounts()[a].name;
        if (!accounts.contains(account)) continue;
        QSet<QString> seen;
        for (const QString& category : list.categories) {
            if (seen.contains(category)) continue;
            seen.insert(category);
            const QStringList dir{component(account), component(category)};
            for (const Mailbox::Folder& folder : box.folders()) {
                if (folder.account != a) continue;
                for (const QString& id : box.messagesIn(folder.id)) {
                    const Mailbox::Message* m = box.message(id);
                    if (m->facts.categories.contains(category) && range.contains(m->facts.received))
                        items.append({id, folder.id, dir, category});
                }
            }
        }
    }
    return items;
}

QString component(const QString& name) {
    QString out;
    for (QChar c : Tables::cleanField(name))
        out += (c == u'/' || c.category() == QChar::Other_Control) ? QChar(u'-') : c;
    out = out.trimmed();
    if (out.isEmpty() || out == u"." || out == u"..") return QStringLiteral("_");
    if (out.startsWith(u'.')) out.replace(0, 1, u'_');
    return out;
}

} // namespace ExportScope
