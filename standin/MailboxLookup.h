#pragma once
#include "standin/quick/ChangeJournal.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Where a few messages of a large mailbox lie, told from the id table and the folders it puts
// them in, without listing every folder as opening a Mailbox does: a question about 40 messages
// then costs what those messages cost, not what the mailbox holds. The answer is the one an
// opened Mailbox gives, or none when only that whole look can tell: an id the table has not
// handed out yet (a new file may take it), a file that is not in the folder the table names, a
// table not written as the engine writes it. A Maildir unique name is taken as naming one file.
namespace MailboxLookup {

enum class Place { none, folder, deletedItems };

// The place of each of `ids` (each a message id: 1 to 18 decimal digits), keyed as given.
std::optional<QHash<QString, Place>> places(const QString& root, const QStringList& ids);

// What the id table and the change journal on it say: every folder row, and the rows of the
// asked ids and of the messages they place in the asked `folders` (none for an id that is gone;
// two or more when the table is damaged), with their facts rows when the index holds them. Read
// through the id index when it names the table, else the table line by line (and the index made
// again when both tables have been still for a while). None when the table is not in the engine's
// form. The caller holds the table's lock.
struct FolderRow {
    QString accountDir;
    QString dirName;
    int rows = 0;
};
struct MessageRow {
    qint64 folder = 0;
    QString base;
};
struct Table {
    qint64 next = 0;
    QHash<qint64, FolderRow> folders;
    QHash<qint64, QList<MessageRow>> messages;
    // When the index names the facts table as it is: the asked ids' latest facts rows (with their
    // line feeds; none for an id without one).
    bool factsKnown = false;
    QHash<qint64, QByteArray> facts;
};
std::optional<Table> readTable(const QString& root, const QSet<qint64>& asked,
                               const ChangeJournal::Contents& journal,
                               const QSet<qint64>& folders = {});
// The change journal as readers of a few messages take it: none when it cannot be read, is
// larger than a writer lets it grow, or holds a line not in the engine's form.
std::optional<ChangeJournal::Contents> readJournal(const QString& root);

} // namespace MailboxLookup
