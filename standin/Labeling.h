#pragma once
#include "foundation/Config.h"
#include "standin/Mailbox.h"

#include <QString>

#include <functional>

// Labeling the messages of one label rule, with the journal (inflight.tsv) that lets a run cut
// short in the middle of a folder be undone: the journal names the rule's folder and lists each
// message and label before the label is stored, and is removed once the folder is done.
namespace Labeling {

// The label a message of the rule's folder gets: the label for "D" and "F", the label, a space
// and the year received for "Y", the year received for "S" when the rule lists that year.
// Empty when the message gets none.
QString labelFor(const ConfigRow& row, const Mailbox::Message& message);

// The folders a rule covers: its folder, with every folder below it for "F".
QList<const Mailbox::Folder*> foldersOf(const Mailbox& box, const ConfigRow& row);

// Gives every message of the rule's folders the label it lacks; returns how many got one.
// Labels are stored in slices, each journaled first; a slice (or a rule) whose journal cannot
// be written gets no labels, since they could not be undone. A message is one fault step, and
// `onMessage` (when set) hears of each message with its folder.
qint64 labelRule(Mailbox& box, const ConfigRow& row,
                 const std::function<void(const Mailbox::Folder&)>& onMessage = {});

struct Undone {
    QString folder; // the journaled folder's path, "" when there was no journal
    qint64 messages = 0;
};
// Takes back every label the journal lists and removes the journal.
Undone undoJournal(Mailbox& box);

} // namespace Labeling
