#pragma once
#include "standin/Mailbox.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The Message-IDs of a folder's messages, each folder read once however many rows ask about it;
// and the messages without one, known by their received time and subject. A message's
// Message-ID is kept in the mailbox's "identities" folder by its id and file name, which never
// name other bytes, so each file's header block is read once over all runs, not once per run.
class FolderIdentities {
public:
    explicit FolderIdentities(const Mailbox& box) : box_(box) {}

    struct Folder {
        QSet<QString> messageIDs;
        QStringList withoutID;
    };
    const Folder& of(const QString& folderId);

private:
    const Mailbox& box_;
    QHash<QString, Folder> folders_;
};
