#pragma once
#include "standin/MailboxTables.h"
#include "standin/quick/ChangeJournal.h"

#include <QByteArray>
#include <QString>

// The mailbox's side of the change journal (standin/quick/ChangeJournal.h): taking it into
// the tables a whole opener reads, folding it into the table files, and appending to it.
namespace MailboxJournal {

QString path(const QString& root);

// The journal as a whole opener takes it in: lines not in the engine's form are skipped; empty
// when there is none or it cannot be read.
ChangeJournal::Contents read(const QString& root);

// The id table as it stands once the journal's places and next id are taken in.
void apply(const ChangeJournal::Contents& journal, MailboxTables::Ids& ids);

// The facts table's text followed by the journal's facts rows, so a reader of rows in order
// ends with each message's latest; a cut last line of the table is dropped first.
QByteArray withFacts(QByteArray facts, const ChangeJournal::Contents& journal);

// Rewrites both tables with the journal taken in, then removes it; without walking a folder,
// so it costs the tables' size, not the mailbox's files. The caller holds the table's lock.
// False when a write failed: the journal then stays and is taken in by the next reader.
bool fold(const QString& root);

// Appends lines to the journal, kept open for the run. A cut last line left by a writer that
// died is cut off before the first line, so a new line never joins it.
class Writer {
public:
    // `wholeBytes`: where the journal's whole lines end, as the last read found it.
    Writer(const QString& root, qint64 wholeBytes);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Written at once but not synchronised: a process that dies keeps it, the disk may not.
    bool append(const QByteArray& lines);
    // Brings what was appended to the disk (and the journal's name, when this run made it).
    bool sync();
    // The journal's size now.
    qint64 size() const { return size_; }

private:
    bool open();

    QString root_;
    qint64 size_ = 0;
    int fd_ = -1;
    bool created_ = false;
    bool unsynced_ = false;
};

} // namespace MailboxJournal
