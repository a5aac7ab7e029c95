#pragma once
#include <QHash>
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

} // namespace MailboxLookup
