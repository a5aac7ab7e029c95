#include "freespace/CleanupWal.h"

#include "freespace/CleanupFields.h"
#include "freespace/CleanupLines.h"
#include "freespace/CleanupText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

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

bool beginBatch(const QString& root, const QString& batch, const QList<Undecided>& intents) {
    QList<QStringList> records{{QStringLiteral("begin"), batch, QString::number(intents.size())}};
    for (const Undecided& u : intents)
        records.append({QStringLiteral("intent"), batch, u.outlookID, u.path});
    return appendAll(root, records);
}

bool endBatch(const QString& root, const QString& batch,
              const QList<std::pair<QString, QString>>& results) {
    QList<QStringList> records;
    for (const auto& [outlookID, outcome] : results)
        records.append({QStringLiteral("result"), batch, outlookID, outcome});
    records.append({QStringLiteral("end"), batch});
    return appendAll(root, records);
}

QList<Open> unfinished(const QString& root) {
    // What the log holds about each batch not ended yet. A batch's records are dropped as soon as
    // its end is read, so a log of any length costs memory for its open batches, besides the
    // ids of the ended ones: records that follow an end must not open the batch again.
    struct Batch {
        qsizetype begun = -1; // the place of its first "begin" among all "begin" records
        QList<Undecided> intents;
        QSet<QString> decided;
    };
    QHash<QString, Batch> live;
    QSet<QString> ended;
    qsizetype begins = 0;
    forEachRecord(root + walFile, [&](const CsvRecord& f) {
        if (f.size() < 2) return;
        const QStringView kind = f[0];
        QString batch = nfc(f[1].toString());
        if (ended.contains(batch)) return;
        if (kind == u"end") {
            live.remove(batch);
            ended.insert(std::move(batch));
        } else if (kind == u"begin") {
            Batch& b = live[batch];
            if (b.begun < 0) b.begun = begins++;
        } else if (kind == u"intent") {
            if (f.size() >= 4) live[batch].intents.append({f[2].toString(), f[3].toString()});
        } else if (kind == u"result") {
            if (f.size() >= 3) live[batch].decided.insert(nfc(f[2].toString()));
        }
    });
    QList<std::pair<qsizetype, Open>> open;
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (it->begun < 0) continue; // never begun: never reported
        Open o{it.key(), {}};
        for (Undecided& u : it->intents)
            if (!it->decided.contains(nfc(u.outlookID))) o.undecided.append(std::move(u));
        open.append({it->begun, std::move(o)});
    }
    std::sort(open.begin(), open.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Open> out;
    out.reserve(open.size());
    for (auto& [begun, o] : open)
        out.append(std::move(o));
    return out;
}

} // namespace Cleanup::WAL
