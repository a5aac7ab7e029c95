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

// The journal's writer (ChangeJournal::Writer) for a mailbox root and lines held as Qt text.
class Writer : public ChangeJournal::Writer {
public:
    Writer(const QString& root, qint64 wholeBytes);
    bool append(const QByteArray& lines) {
        return ChangeJournal::Writer::append(
            std::string_view(lines.constData(), size_t(lines.size())));
    }
};

} // namespace MailboxJournal
