#pragma once
#include "standin/Mailbox.h"

#include <QHash>
#include <QSet>
#include <QString>

// The Message-IDs of the files a folder holds, each folder listed once however many rows ask
// about it; and the unique names of its files without one. What was read is kept in the
// mailbox's "identities" folder with each file's size, modification time and inode, and used
// only while the file still has them, so a file's header block is read again only once it
// changed, and a question costs a listing of the folder, not an opening of its messages.
// What was kept only ever says that a message is not there: a "held", which lets a restore skip
// a message, is read from the message's own file.
class FolderIdentities {
public:
    explicit FolderIdentities(const Mailbox& box) : box_(box) {}

    // Whether the folder holds a file with that Message-ID (without its angle brackets).
    bool holds(const QString& folderId, const QString& messageID);
    // The unique names of the folder's files without a Message-ID.
    const QSet<QString>& withoutID(const QString& folderId);
    // Whether what was kept of a folder proved damaged: answers given before may have trusted it.
    bool foundDamage() const { return damaged_; }

private:
    struct File {
        QString path;
        QStringList stamp;    // size, modification time in ns, inode
        QString messageID;    // empty: none, or unreadable
        bool read = false;    // from the file by this run, not from what was kept
        bool settled = false; // unchanged for long enough to be kept
    };
    struct Folder {
        QHash<QString, File> files;          // by unique name
        QHash<QString, QString> byMessageID; // a unique name for each Message-ID
        QSet<QString> withoutID;
    };
    Folder& of(const QString& folderId);
    // The folder's files as listed now, their Message-IDs from what was kept where `trustKept`
    // and it still describes them, else from the files; what was kept is rewritten when it
    // differs.
    Folder load(const Mailbox::Folder& folder, bool trustKept) const;
    QString keptPath(const QString& folderId) const;

    const Mailbox& box_;
    QHash<QString, Folder> folders_;
    bool damaged_ = false;
};
