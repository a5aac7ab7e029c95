#pragma once
#include "foundation/Config.h"
#include "standin/Mailbox.h"

#include <QStringList>

// What a label rule finds in the mailbox before anything is changed: the messages it covers,
// those that carry their label already, and the labels it gives.
namespace RuleTally {

// The rule's folder when the mailbox holds it under the rule's account, else null.
const Mailbox::Folder* folderOf(const Mailbox& box, const ConfigRow& row);

struct Tally {
    qint64 found = 0;   // messages that get a label from the rule
    qint64 had = 0;     // of them, those that carry it already
    qint64 scanned = 0; // every message of the rule's folders
    QStringList labels; // the distinct labels the rule gives, sorted
};
Tally of(const Mailbox& box, const ConfigRow& row);

} // namespace RuleTally
