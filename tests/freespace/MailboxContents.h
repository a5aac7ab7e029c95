#pragma once
// Read messages with their own Message-ID in the stand-in's mailbox of mailbox_fixture, what the
// mailbox holds as its user would check it after a removal and a restore, and what an export's
// ledger says of them.
#include "foundation/NormHash.h"
#include "freespace/CleanupFiles.h"
#include "standin/Mailbox.h"
#include "standin/MessageHeaders.h"
#include "tests/standin/MailboxFixture.h"

namespace mailbox_contents {

// A read message of the work account; without `messageID` it has none.
inline void deliver(const QString& dir, const QString& base, const QString& messageID,
                    const QDateTime& received) {
    const QString path = mailbox_fixture::message("work", dir, base + ":2,S", received);
    QByteArray text = "From: a@example.org\r\nSubject: " + base.toUtf8() + "\r\n";
    if (!messageID.isEmpty()) text += "Message-ID: " + messageID.toUtf8() + "\r\n";
    testing_support::writeFile(path, text + "\r\nbody of " + base.toUtf8() + "\r\n");
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(received, QFileDevice::FileModificationTime);
}

// Every message of the mailbox as folder, Message-ID and normalised content digest, sorted.
inline QStringList messages() {
    const Mailbox box(mailbox_fixture::root());
    QStringList out;
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id)) {
            const QString file = box.filePath(id);
            out.append(f.pathText() + " | " + MessageHeaders::read(file).messageID + " | " +
                       Reconcile::normHash(file).value_or("unreadable"));
        }
    out.sort();
    return out;
}

// The latest ledger state of each message of the export, sorted.
inline QStringList statuses(const QString& root) {
    QStringList out;
    for (const Cleanup::LedgerRow& row : Cleanup::latest(Cleanup::readLedger(root)))
        out.append(Cleanup::statusText(row.status));
    out.sort();
    return out;
}

} // namespace mailbox_contents
