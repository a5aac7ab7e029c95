#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// What the last scan counted in each folder, kept in "scan-cache.tsv" beside the mailbox with
// what it was counted from: the stamps of the id and facts tables, the time zone, and the times
// of every account folder and of each folder's cur and new. A scan of a mailbox where none of
// them changed takes the counts from here instead of listing every folder and reading both
// tables; any change, a journal not yet folded, or a folder changed within two seconds of the
// count (a change within one step of the file clock leaves its times alone) makes it count anew.
namespace ScanCache {

struct Folder {
    QString accountDir;
    QString dirName;
    QString id;
    QString parentId;
    qint64 messages = 0;
    qint64 undated = 0;
    QString category; // the first one every message carries, else ""
    QMap<int, qint64> perYear;
};

// The times of the account folders and of each folder's cur and new, by path.
struct Times {
    qint64 modified = 0; // seconds since 1970
    QString text;        // identity and times, compared whole
};
using Snapshot = QHash<QString, Times>;
// Taken before the folders are listed, so a change made while they are counted is seen.
Snapshot snapshot(const QString& root, const QStringList& accountDirs);

// The counts of the folders of the accounts in `accountDirs`, when nothing they were counted
// from changed since; none otherwise, and none for a file not as store() writes it (a repeated
// row, a line or a size no cache has), which is read line by line and never whole. The caller
// holds the id table's lock.
std::optional<QList<Folder>> load(const QString& root, const QStringList& accountDirs);

// Keeps the counts of every folder of the accounts counted, with the times `before` gave them;
// when a folder changed too recently to be told apart from a later change, or was not there
// before, keeps nothing. The caller holds the id table's lock.
void store(const QString& root, const QList<Folder>& folders, const Snapshot& before);

} // namespace ScanCache
