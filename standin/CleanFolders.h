#pragma once
#include "standin/Mailbox.h"

#include <QString>

// Where a message goes back to: its folder by id, else by its path in the named account, else
// a folder made again from that path. A made folder is only seen by a mailbox opened after it.
namespace CleanFolders {

struct Place {
    QString folderId; // empty when the folder is not in this mailbox (yet)
    bool created = false;
    QString error; // "no-account", "bad-folder" or "failed"; empty when fine
};

// `create`: make the folder's Maildir when neither the id nor the path finds it.
Place locate(const Mailbox& box, const QString& folderId, const QString& path,
             const QString& account, bool create);

} // namespace CleanFolders
