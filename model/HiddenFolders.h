#pragma once
#include <QSet>
#include <QString>

// The scanned folders that folder lists leave out: those of role ranks 2 to 4, and every folder
// whose top folder is a trash, junk, spam, drafts or virus folder.
namespace HiddenFolders {

// The top-folder names, lower case.
const QSet<QString>& names();

// `path` is the folder's names joined with "/".
bool isHidden(int rank, const QString& path);

} // namespace HiddenFolders
