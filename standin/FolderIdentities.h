#pragma once
#include "standin/Mailbox.h"

#include <QHash>
#include <QSet>
#include <QString>

// The Message-IDs of the files a folder holds, each folder read once however many rows ask
// about it; and the unique names of its files without one. What was read is kept in the
// mailbox's "identities" folder by unique name, which never names other bytes, so each file's
// header block is read once over all runs, and a question costs a listing of the folder, not an
// opening of its messages.
class FolderIdentities {
public:
    explicit FolderIdentities(const Mailbox& box) : box_(box) {}

    struct Folder {
        QSet<QString> messageIDs;
        QSet<QString> withoutID; // unique names
    };
    const Folder& of(const QString& folderId);

private:
    const Mailbox& box_;
    QHash<QString, Folder> folders_;
};
