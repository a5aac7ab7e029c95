#include "standin/FolderIdentities.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "standin/MessageHeaders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Far more than a folder's rows take: a larger file is damage and is not read.
constexpr qint64 kMaxBytes = qint64(64) << 20;

// The Message-IDs known by message id and file name ("id\nbase"), of the folder's file
// `path`; empty when there is none or any of it is damaged.
QHash<QString, QString> readKnown(const QString& path) {
    const Files::Contents stored = Files::readStored(path, kMaxBytes);
    if (stored.status != Files::Contents::Status::ok || !stored.bytes.endsWith('\n')) return {};
    QHash<QString, QString> known;
    for (const QByteArray& line : stored.bytes.chopped(1).split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        bool number = false;
        if (f.size() != 3 || f[0].toLongLong(&number) <= 0 || !number || f[1].isEmpty() ||
            f[2].isEmpty())
            return {};
        known.insert(QString::fromUtf8(f[0]) + u'\n' + QString::fromUtf8(f[1]),
                     QString::fromUtf8(f[2]));
    }
    return known;
}

} // namespace

const FolderIdentities::Folder& FolderIdentities::of(const QString& folderId) {
    const auto done = folders_.constFind(folderId);
    if (done != folders_.constEnd()) return *done;
    const QString dir = box_.root() + QStringLiteral("/identities");
    const QString path = dir + u'/' + folderId + QStringLiteral(".tsv");
    const QHash<QString, QString> known = readKnown(path);
    Folder read;
    QByteArray rows;
    qsizetype reused = 0;
    bool added = false;
    box_.forEachIn(folderId, [&](const Mailbox::Message& m) {
        const auto it = known.constFind(m.id + u'\n' + m.base);
        const bool kept = it != known.constEnd();
        const QString messageID = kept ? *it : MessageHeaders::read(box_.filePath(m.id)).messageID;
        // Unreadable now or without one: read again next time rather than kept.
        if (messageID.isEmpty()) {
            read.withoutID.append(m.id);
            return true;
        }
        read.messageIDs.insert(messageID);
        if (!Tables::isClean(m.base) || !Tables::isClean(messageID)) return true;
        rows += m.id.toUtf8() + '\t' + m.base.toUtf8() + '\t' + messageID.toUtf8() + '\n';
        if (kept)
            ++reused;
        else
            added = true;
        return true;
    });
    // Kept only when it changed; a copy that cannot be kept is read from the files next time.
    if (added || reused != known.size()) {
        if (!QFileInfo::exists(dir)) QDir().mkdir(dir);
        if (const QFileInfo at(dir); at.isDir() && !at.isSymLink()) {
            Files::removeTemporaries(path);
            Files::writeAtomic(path, rows, Files::Lasting::whileRunning);
        }
    }
    return *folders_.insert(folderId, read);
}
