#include "freespace/CleanupWal.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupLines.h"
#include "freespace/CleanupText.h"

#include <QHash>
#include <QSet>

namespace Cleanup::WAL {

bool append(const QString& root, const QStringList& fields) {
    return appendAll(root, {fields});
}

bool appendAll(const QString& root, const QList<QStringList>& records) {
    return appendRecords(root + walFile, {}, records);
}

bool begin(const QString& root, const QString& batch, int count) {
    return append(root, {QStringLiteral("begin"), batch, QString::number(count)});
}

bool intent(const QString& root, const QString& batch, const QString& outlookID,
            const QString& path) {
    return append(root, {QStringLiteral("intent"), batch, outlookID, path});
}

bool result(const QString& root, const QString& batch, const QString& outlookID,
            const QString& outcome) {
    return append(root, {QStringLiteral("result"), batch, outlookID, outcome});
}

bool end(const QString& root, const QString& batch) {
    return append(root, {QStringLiteral("end"), batch});
}

QList<Open> unfinished(const QString& root) {
    QStringList begun;
    QSet<QString> begunSet, ended;
    QHash<QString, QList<Undecided>> intents;
    QHash<QString, QSet<QString>> decided;
    forEachRecord(root + walFile, [&](const QStringList& f) {
        if (f.size() < 2) return;
        const QString& kind = f[0];
        const QString batch = nfc(f[1]);
        if (kind == u"begin") {
            if (!begunSet.contains(batch)) {
                begunSet.insert(batch);
                begun.append(batch);
            }
        } else if (kind == u"intent") {
            if (f.size() >= 4) intents[batch].append({f[2], f[3]});
        } else if (kind == u"result") {
            if (f.size() >= 3) decided[batch].insert(nfc(f[2]));
        } else if (kind == u"end") {
            ended.insert(batch);
        }
    });
    QList<Open> open;
    for (const QString& batch : begun) {
        if (ended.contains(batch)) continue;
        Open o{batch, {}};
        const QSet<QString> done = decided.value(batch);
        for (const Undecided& u : intents.value(batch))
            if (!done.contains(nfc(u.outlookID))) o.undecided.append(u);
        open.append(std::move(o));
    }
    return open;
}

} // namespace Cleanup::WAL
