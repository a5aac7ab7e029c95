#include "standin/MailboxTables.h"

#include "foundation/TableReading.h"
#include "foundation/Tables.h"

#include <algorithm>

namespace MailboxTables {
namespace {

// A positive decimal id, or 0 when the field is not one.
qint64 readId(const QString& field) {
    bool ok = false;
    const qint64 id = field.toLongLong(&ok);
    return ok && id > 0 && !field.startsWith(u'+') ? id : 0;
}

QList<QStringList> rows(const QByteArray& text) {
    QList<QStringList> out;
    for (const QString& line : QString::fromUtf8(text).split(u'\n'))
        if (const auto row = Tables::splitRow(line); row && !line.isEmpty()) out.append(*row);
    return out;
}

} // namespace

Ids parseIds(const QByteArray& text) {
    Ids ids;
    qint64 highest = 0;
    for (const QStringList& f : rows(text)) {
        if (f.size() == 2 && f[0] == QLatin1String("next")) {
            ids.next = std::max(ids.next, readId(f[1]));
        } else if (f.size() == 4 && f[0] == QLatin1String("F") && readId(f[1])) {
            ids.folders.append({readId(f[1]), f[2], f[3]});
            highest = std::max(highest, readId(f[1]));
        } else if (f.size() == 4 && f[0] == QLatin1String("M") && readId(f[1]) && readId(f[2]) &&
                   !f[3].isEmpty()) {
            ids.messages.append({readId(f[1]), readId(f[2]), f[3]});
            highest = std::max(highest, readId(f[1]));
        }
    }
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

QHash<qint64, Facts> parseFacts(const QByteArray& text) {
    QHash<qint64, Facts> out;
    for (const QStringList& f : rows(text)) {
        if (f.size() < 4 || !readId(f[0])) continue;
        Facts facts;
        facts.received = f[1].toLongLong();
        facts.flagStatus = std::clamp(f[2].toInt(), 0, 2);
        facts.origin = readId(f[3]) ? f[3] : QString();
        for (qsizetype i = 4; i < f.size(); ++i)
            if (!f[i].isEmpty()) facts.categories.append(f[i]);
        out.insert(readId(f[0]), facts);
    }
    return out;
}

QByteArray serialize(const QHash<qint64, Facts>& facts) {
    QList<qint64> ids = facts.keys();
    std::sort(ids.begin(), ids.end());
    QString out;
    for (qint64 id : ids) {
        const Facts& f = facts[id];
        QStringList fields{QString::number(id), QString::number(f.received),
                           QString::number(f.flagStatus), f.origin};
        for (const QString& c : f.categories)
            fields.append(Tables::cleanField(c));
        out += fields.join(u'\t') + u'\n';
    }
    return out.toUtf8();
}

} // namespace MailboxTables
