/*
 * Loads the compiled-in texts once and serves them as an ordered list and as a hash. The first
 * call of entries() parses the resource, STR() indexes that list by key, and AT() looks a text up
 * there and fills its placeholders. Both tables are function statics, so the returned references
 * stay valid between calls.
 */
#include "foundation/Texts.h"

#include <QFile>
#include <QSet>

namespace Texts {
namespace {

QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has no partner to read, so it is kept as it is.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        // Moving past the second character consumes the pair: two backslashes and an "n" give one
        // backslash and the letter, not a line feed.
        const QChar next = text[++i];
        if (next == u'n') {
            out += u'\n';
        } else if (next == u'\\') {
            out += u'\\';
        } else { // not an escape: kept as written
            out += c;
            out += next;
        }
    }
    return out;
}

QList<Entry> load() {
    QFile file(QStringLiteral(":/dovane/texts.tsv"));
    // An unopened resource leaves the table empty for the whole run, and AT() then returns the
    // keys.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parse(file.readAll());
}

} // namespace

QList<Entry> parse(const QByteArray& data) {
    const QString all = QString::fromUtf8(data);
    // The views point into `all`, which must outlive them; whatever goes into the result is
    // copied.
    const QList<QStringView> lines = QStringView(all).split(u'\n');
    QList<Entry> out;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) { // line 0 is the header
        const QList<QStringView> fields = lines[i].split(u'\t');
        if (fields.size() < 2 || fields[0].isEmpty()) continue;
        const QString key = fields[0].toString();
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.append({key, unescape(fields[1])});
    }
    return out;
}

const QList<Entry>& entries() {
    static const QList<Entry> table = load();
    return table;
}

} // namespace Texts

const QHash<QString, QString>& STR() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> map;
        for (const Texts::Entry& e : Texts::entries())
            map.insert(e.key, e.text);
        return map;
    }();
    return table;
}

QString AT(const QString& key, const TextArgs& args) {
    QString text = STR().value(key, key);
    for (const auto& [name, value] : args)
        text.replace(u'{' + name + u'}', value);
    return text;
}
