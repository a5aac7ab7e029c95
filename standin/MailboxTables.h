#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The stand-in's own tables beside the Maildir trees. The id table is rewritten whole and
// atomically; the facts table too, except that changed rows may be appended to it between two
// rewrites, a later row of an id replacing an earlier one.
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
// A last line without its line feed was cut short by a writer that died: it is not read.
struct Facts {
    qint64 received = 0;
    int flagStatus = 0; // 0 none, 1 flagged, 2 completed
    QString origin;     // the folder a message in Deleted Items came from
    QStringList categories;
};
// Adds a category, cleaned as a table field; false when that leaves it empty or it is there.
bool addCategory(Facts& facts, const QString& category);
struct FactsTable {
    QHash<qint64, Facts> facts; // the last row of each id
    qsizetype rows = 0;         // rows read, replaced ones included
    bool cut = false;           // the text ends inside a line
};
FactsTable readFacts(const QByteArray& text);
// Calls `row` with the id and facts of every row read, in the order of the text, so a caller
// keeps them where it wants without a table in between. Answers whether the text ends inside a
// line (then not read).
bool forEachFacts(const QByteArray& text, const std::function<void(qint64, Facts&&)>& row);
QHash<qint64, Facts> parseFacts(const QByteArray& text);
// One row, with its line feed.
QByteArray factsRow(qint64 id, const Facts& facts);
// Every row, by id.
QByteArray serialize(const QHash<qint64, Facts>& facts);

} // namespace MailboxTables
