#include "standin/MailboxTables.h"

#include "foundation/TableReading.h"
#include "foundation/Tables.h"

#include <QVarLengthArray>

#include <algorithm>

namespace MailboxTables {
namespace {

using Fields = QVarLengthArray<QByteArrayView, 8>;

// A positive decimal id, or 0 when the field is not one.
qint64 readId(QByteArrayView field) {
    bool ok = false;
    const qint64 id = field.toLongLong(&ok);
    return ok && id > 0 && !field.startsWith('+') ? id : 0;
}

QString text(QByteArrayView field) {
    return QString::fromUtf8(field);
}

// Calls `row` with the fields of every whole non-empty line, skipping the lines that
// Tables::splitRow refuses, without making a string of what is not kept. Answers whether text
// followed the last line feed (a line cut short).
template <class Row> bool forEachRow(const QByteArray& bytes, Row row) {
    Fields fields;
    qsizetype start = 0;
    for (qsizetype end; (end = bytes.indexOf('\n', start)) >= 0; start = end + 1) {
        const QByteArrayView line(bytes.constData() + start, end - start);
        if (line.isEmpty()) continue;
        fields.clear();
        bool long_ = false;
        for (qsizetype from = 0;;) {
            const qsizetype tab = line.indexOf('\t', from);
            const QByteArrayView field = line.sliced(from, (tab < 0 ? line.size() : tab) - from);
            long_ = long_ || field.size() > Tables::kMaxField;
            fields.append(field);
            if (tab < 0) break;
            from = tab + 1;
        }
        // Only a field of more bytes than the limit can have more characters than it.
        if (long_ && !Tables::splitRow(text(line))) continue;
        row(fields);
    }
    return start < bytes.size();
}

} // namespace

Ids parseIds(const QByteArray& bytes) {
    Ids ids;
    // One row a line: the list never grows by copying itself.
    ids.messages.reserve(bytes.count('\n'));
    qint64 highest = 0;
    forEachRow(bytes, [&](const Fields& f) {
        if (f.size() == 2 && f[0] == "next") {
            ids.next = std::max(ids.next, readId(f[1]));
        } else if (f.size() == 4 && f[0] == "F" && readId(f[1])) {
            ids.folders.append({readId(f[1]), text(f[2]), text(f[3])});
            highest = std::max(highest, readId(f[1]));
        } else if (f.size() == 4 && f[0] == "M" && readId(f[1]) && readId(f[2]) && !f[3].empty()) {
            ids.messages.append({readId(f[1]), readId(f[2]), text(f[3])});
            highest = std::max(highest, readId(f[1]));
        }
    });
    // A damaged "next" line must never make an id come round again.
    ids.next = std::max(ids.next, highest + 1);
    return ids;
}

QByteArray serialize(const Ids& ids) {
    QString out = QStringLiteral("next\t%1\n").arg(ids.next);
    for (const FolderRow& f : ids.folders)
        out += QStringLiteral("F\t%1\t%2\t%3\n").arg(f.id).arg(f.accountDir, f.dirName);
    for (const MessageRow& m : ids.messages)
        out += QStringLiteral("M\t%1\t%2\t%3\n").arg(m.id).arg(m.folderId).arg(m.base);
    return out.toUtf8();
}

bool forEachFacts(const QByteArray& bytes, const std::function<void(qint64, Facts&&)>& row) {
    return forEachRow(bytes, [&](const Fields& f) {
        if (f.size() < 4 || !readId(f[0])) return;
        Facts facts;
        facts.received = f[1].toLongLong();
        facts.flagStatus = std::clamp(f[2].toInt(), 0, 2);
        facts.origin = readId(f[3]) ? text(f[3]) : QString();
        for (qsizetype i = 4; i < f.size(); ++i)
            if (!f[i].empty()) facts.categories.append(text(f[i]));
        row(readId(f[0]), std::move(facts));
    });
}

bool addCategory(Facts& facts, const QString& category) {
    const QString clean = Tables::cleanField(category);
    if (clean.isEmpty() || facts.categories.contains(clean)) return false;
    facts.categories.append(clean);
    return true;
}

FactsTable readFacts(const QByteArray& bytes) {
    FactsTable table;
    table.cut = forEachFacts(bytes, [&](qint64 id, Facts&& facts) {
        table.facts.insert(id, std::move(facts));
        ++table.rows;
    });
    return table;
}

QHash<qint64, Facts> parseFacts(const QByteArray& text) {
    return readFacts(text).facts;
}

QByteArray factsRow(qint64 id, const Facts& f) {
    QStringList fields{QString::number(id), QString::number(f.received),
                       QString::number(f.flagStatus), f.origin};
    for (const QString& c : f.categories)
        fields.append(Tables::cleanField(c));
    return (fields.join(u'\t') + u'\n').toUtf8();
}

QByteArray serialize(const QHash<qint64, Facts>& facts) {
    QList<qint64> ids = facts.keys();
    std::sort(ids.begin(), ids.end());
    QByteArray out;
    for (qint64 id : ids)
        out += factsRow(id, facts[id]);
    return out;
}

} // namespace MailboxTables
