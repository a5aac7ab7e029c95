#include "standin/FolderIdentities.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "standin/Maildir.h"
#include "standin/MessageHeaders.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Far more than a folder's rows take: a larger file is damage and is not read.
constexpr qint64 kMaxBytes = qint64(64) << 20;

// The Message-IDs known by unique name, of the folder's file `path`; empty when there is none
// or any of it is damaged.
QHash<QString, QString> readKnown(const QString& path) {
    const Files::Contents stored = Files::readStored(path, kMaxBytes);
    if (stored.status != Files::Contents::Status::ok || !stored.bytes.endsWith('\n')) return {};
    QHash<QString, QString> known;
    for (const QByteArray& line : stored.bytes.chopped(1).split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 2 || f[0].isEmpty() || f[1].isEmpty()) return {};
        known.insert(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]));
    }
    return known;
}

} // namespace

const FolderIdentities::Folder& FolderIdentities::of(const QString& folderId) {
    const auto done = folders_.constFind(folderId);
    if (done != folders_.constEnd()) return *done;
    Folder read;
    const Mailbox::Folder* folder = box_.folder(folderId);
    if (!folder) return *folders_.insert(folderId, read);
    const QString dir = box_.root() + QStringLiteral("/identities");
    const QString path = dir + u'/' + folderId + QStringLiteral(".tsv");
    const QHash<QString, QString> known = readKnown(path);
    QByteArray rows;
    QSet<QString> listed;
    qsizetype reused = 0;
    bool added = false;
    // The files a whole opening takes as the folder's messages.
    for (const char* sub : {"/cur/", "/new/"}) {
        const QString files = box_.folderDir(*folder) + QLatin1String(sub);
        for (const QString& name : Maildir::messageFiles(files)) {
            const QString base = Maildir::baseOf(name).toString();
            if (base.isEmpty() || !Tables::isClean(base) || listed.contains(base)) continue;
            listed.insert(base);
            const auto it = known.constFind(base);
            const bool kept = it != known.constEnd();
            const QString messageID = kept ? *it : MessageHeaders::read(files + name).messageID;
            // Unreadable now or without one: read again next time rather than kept.
            if (messageID.isEmpty()) {
                read.withoutID.insert(base);
                continue;
            }
            read.messageIDs.insert(messageID);
            if (!Tables::isClean(messageID)) continue;
            rows += Tables::row({base, messageID}).toUtf8();
            if (kept)
                ++reused;
            else
                added = true;
        }
    }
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
