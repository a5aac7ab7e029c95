#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// The stand-in's own tables beside the Maildir trees, each rewritten whole and atomically.
namespace MailboxTables {

// ids.tsv: the mail client's decimal ids. "next" holds the next id to hand out, so an id is
// never given twice, even after its message or folder is gone.
//   next TAB n
//   F TAB folder id TAB account directory TAB folder directory ("" for the Inbox)
//   M TAB message id TAB folder id TAB Maildir base name
struct FolderRow {
    qint64 id = 0;
    QString accountDir;
    QString dirName;
};
struct MessageRow {
    qint64 id = 0;
    qint64 folderId = 0;
    QString base;
};
struct Ids {
    qint64 next = 1;
    QList<FolderRow> folders;
    QList<MessageRow> messages;
};
Ids parseIds(const QByteArray& text);
QByteArray serialize(const Ids& ids);

// messages.tsv: what the Maildir flags cannot hold, one message a line:
//   id TAB received (seconds since 1970) TAB flag status TAB origin folder id ("" when none)
//   then one field per category
struct Facts {
    qint64 received = 0;
    int flagStatus = 0; // 0 none, 1 flagged, 2 completed
    QString origin;     // the folder a message in Deleted Items came from
    QStringList categories;
};
QHash<qint64, Facts> parseFacts(const QByteArray& text);
QByteArray serialize(const QHash<qint64, Facts>& facts);

} // namespace MailboxTables
