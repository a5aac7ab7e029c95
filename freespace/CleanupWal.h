#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The write-ahead log of an export's removal batches, ".dovane-delete.wal" in its root: a batch
// writes "begin" and one "intent" per message before the mail client is asked, a "result" per
// message when its outcome is known and "end" when it is over. Append-only, no header. `root`
// ends with "/". Every append returns true only when its line is whole and synced on disk.
namespace Cleanup::WAL {

// A batch that began and never ended, with the intents that got no result, in file order.
struct Undecided {
    QString outlookID;
    QString path;
    bool operator==(const Undecided&) const = default;
};
struct Open {
    QString batch;
    QList<Undecided> undecided;
    bool operator==(const Open&) const = default;
};

bool append(const QString& root, const QStringList& fields);
// Several records in one write, synced once: a batch's records that go to disk together.
bool appendAll(const QString& root, const QList<QStringList>& records);
bool begin(const QString& root, const QString& batch, int count);
bool intent(const QString& root, const QString& batch, const QString& outlookID,
            const QString& path);
bool result(const QString& root, const QString& batch, const QString& outlookID,
            const QString& outcome);
bool end(const QString& root, const QString& batch);
// A batch's "begin" and its intents, in one synced write.
bool beginBatch(const QString& root, const QString& batch, const QList<Undecided>& intents);
// A batch's results (id, outcome) and its "end", in one synced write.
bool endBatch(const QString& root, const QString& batch,
              const QList<std::pair<QString, QString>>& results);

// The open batches in the order of their first "begin"; empty when the log is missing or
// unreadable. Damaged lines count as far as they go: a record shorter than its kind needs is
// ignored.
QList<Open> unfinished(const QString& root);

} // namespace Cleanup::WAL
