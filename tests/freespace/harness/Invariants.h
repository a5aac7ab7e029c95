#pragma once
// The invariants every free-space run must keep, whatever moment it was killed at, checked on
// what is on disk and in the mail client afterwards. Each check gives one line per breach (none:
// the invariant holds), so a failing test says what broke.
//
//   I1  every message no longer in its folder has an intact exported copy (its SHA-256 equals
//       its manifest row's) and a latest ledger row "deleted" or "purged";
//   I2  a latest row "deleted" exactly when the message is gone from its folder and still in
//       Deleted Items, "failed" exactly when it is still in its folder;
//   I3  a second recovery changes no byte, neither on disk nor in the mail client;
//   I4  each ledger has its header once, as its first line, and each ledger and write-ahead log
//       holds only whole records and isolated torn lines (a cut record alone on its line);
//   I5  after a restore, the mailbox holds its original messages again, each once;
//   I6  no removal was requested without a synced pending row and intent (AssertingGateway).
//
// A message counts as in its folder when the mail client holds it there under its id, or holds
// a message of the same identity (Message-ID, else received time and subject) in that folder,
// as a restore by import leaves it.
#include "tests/freespace/FakeMailClient.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace crash {

// The mail client's messages by id, each with its metadata (folderID: where it is now), its
// content and whether it is out of its folder (in Deleted Items).
using Mailbox = QHash<QString, FakeMailClient::Message>;
using MailboxNow = std::function<Mailbox()>;

QStringList removedHaveIntactCopies(const QStringList& roots, const Mailbox& before,
                                    const Mailbox& now);                        // I1
QStringList ledgerMatchesMailbox(const QStringList& roots, const Mailbox& now); // I2
// Runs the recovery of every root through `gateway` and compares.
QStringList secondRecoveryChangesNothing(const QStringList& roots, Cleanup::OutlookGateway& gateway,
                                         const MailboxNow& now);        // I3
QStringList filesWellFormed(const QStringList& roots);                  // I4
QStringList mailboxRestored(const Mailbox& before, const Mailbox& now); // I5
QStringList removalsWrittenAhead(const QString& violationsFile);        // I6

// I1 to I4 and I6, in that order.
QStringList afterRemoval(const QStringList& roots, const Mailbox& before,
                         Cleanup::OutlookGateway& gateway, const MailboxNow& now,
                         const QString& violationsFile);
// The same with an in-memory mail client.
QStringList afterRemoval(const QStringList& roots, const Mailbox& before, FakeMailClient& client,
                         const QString& violationsFile);

} // namespace crash
