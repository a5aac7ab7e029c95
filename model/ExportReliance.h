#pragma once
#include <QString>
#include <QStringList>

// What the known exports mean to the messages removed from the mail client, as a reset weighs
// them: how many removed messages rely on them, and which of them the program must keep finding
// once the history that named them is gone.
namespace ExportReliance {

struct Weight {
    int removed = 0;    // messages removed from the mail client that rely on the exports read
    int unknown = 0;    // exports whose record of removed messages cannot be read now
    QStringList relied; // the exports with removed messages, and those that cannot be read
};

// Reads each export's record of removed messages. An export that is not there now (a disk not
// connected) cannot be read; a .zip holds no such record. Blocking: call it off the main thread.
Weight weigh(const QStringList& roots);

} // namespace ExportReliance
