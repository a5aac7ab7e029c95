#pragma once
#include <QString>
#include <QStringList>

// Naming rules of the Maildir++ trees that hold the stand-in's accounts.
namespace Maildir {

// A message file name: the unique base (the part before ":2,") and the flag letters after it.
struct FileName {
    QString base;
    QString flags;
};
FileName split(const QString& fileName);
// The unique base of a file name, viewed in place.
QStringView baseOf(QStringView fileName);
// The file name for a base and flags, flags sorted as Maildir wants them.
QString join(const QString& base, const QString& flags);
QString withFlag(const QString& flags, QChar flag, bool on);
// Whether the file name carries the flag letter.
bool hasFlag(QStringView fileName, QChar flag);

// The folder names from the top of the account for a folder directory name: "" is the
// Inbox, ".Sent Items" a top folder, ".Inbox.Work" a subfolder of the Inbox, ".A.B" B under A.
// Empty for a name that names no folder (".", "..", ".Inbox" which would shadow the root, or
// an empty part).
QStringList folderPath(const QString& dirName);

inline const QString kInbox = QStringLiteral("Inbox");

// The names of the files in a message folder (cur or new), sorted by name; a link counts when
// it leads to a file. The kinds come from the listing itself, so only links cost a stat.
QStringList messageFiles(const QString& dir);

// True when `dir` holds the cur, new and tmp folders of a Maildir.
bool isMaildir(const QString& dir);
// Creates the three folders. False when any is missing afterwards.
bool create(const QString& dir);

} // namespace Maildir
