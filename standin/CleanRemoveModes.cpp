/*
 * Removes messages for a request and answers each row with one word. Both modes open the mailbox
 * for the requested ids, work through the rows in order, record after each row and save once at
 * the end. They differ in caution: deleting goes by the id alone, while purging also demands that
 * the message is in the trash and still matches the details given.
 */
#include "standin/CleanModes.h"

#include "standin/CleanRequest.h"
#include "standin/Faults.h"
#include "standin/MailboxRoot.h"

using CleanRequest::field;
using CleanRequest::idsOf;
using CleanRequest::inTrash;
using CleanRequest::isMessageId;
using CleanRequest::matches;
using CleanRequest::serve;

namespace {

// Looks in the message's own account, so mail is not moved across accounts; the result is null
// when that account has no such folder.
const Mailbox::Folder* trashOf(const Mailbox& box, const Mailbox::Message& m) {
    return box.topFolder(box.folder(m.folderId)->account, Mailbox::kDeleted);
}

// A purge removes the message from whatever folder it is in. Otherwise it is moved, and an account
// without a trash folder gives "failed" and not a permanent removal.
QString deleteWord(Mailbox& box, const QString& id, bool purge) {
    const Mailbox::Message* m = isMessageId(id) ? box.message(id) : nullptr;
    if (!m) return QStringLiteral("missing");
    if (purge) return box.remove(id) ? QStringLiteral("purged") : QStringLiteral("failed");
    const Mailbox::Folder* trash = trashOf(box, *m);
    return trash && box.move(id, trash->id) ? QStringLiteral("deleted") : QStringLiteral("failed");
}

// With `ask`, nothing is removed: "deleted" tells that the message is still in Deleted Items.
QString purgeWord(Mailbox& box, const QStringList& row, bool ask) {
    const QString id = field(row, 0);
    const Mailbox::Message* m = isMessageId(id) ? box.message(id) : nullptr;
    if (!m) return QStringLiteral("missing");
    // The place is tested before the details, so a message that was moved out and also differs
    // answers "not-deleted", not "changed".
    if (!inTrash(box, *m)) return QStringLiteral("not-deleted");
    if (!matches(box, *m, {field(row, 1), field(row, 2), field(row, 3)}))
        return QStringLiteral("changed");
    if (ask) return QStringLiteral("deleted");
    return box.remove(id) ? QStringLiteral("purged") : QStringLiteral("failed");
}

} // namespace

QString cleanDeleteMode(const QStringList& arguments) {
    const QString how = arguments.value(2);
    // Checked before the request is served, so a missing or misspelt word stops the run before any
    // message is touched.
    if (how != u"trash" && how != u"purge") return QStringLiteral("ERR\tother\tmode");
    return serve(arguments, [how](const QList<QStringList>& request, const QStringList&) {
        const auto box = Mailbox::openFor(mailboxRoot(), idsOf(request));
        QList<QStringList> out;
        for (const QStringList& row : request) {
            faultStep();
            out.append({field(row, 0), deleteWord(*box, field(row, 0), how == u"purge")});
            box->record(); // each removal is kept at once, so a run that dies loses none
        }
        box->save(); // and on the disk once for the whole request
        return out;
    });
}

QString cleanPurgeMode(const QStringList& arguments) {
    // A missing third argument reads as empty and means a real purge; any word other than "ask" is
    // refused, so a mistyped "ask" cannot remove anything.
    const QString how = arguments.value(2);
    if (!how.isEmpty() && how != u"ask") return QStringLiteral("ERR\tother\tmode");
    return serve(arguments,
                 [ask = how == u"ask"](const QList<QStringList>& request, const QStringList&) {
                     const auto box = Mailbox::openFor(mailboxRoot(), idsOf(request));
                     QList<QStringList> out;
                     for (const QStringList& row : request) {
                         faultStep();
                         out.append({field(row, 0), purgeWord(*box, row, ask)});
                         // Asking changes nothing, so it neither records nor saves.
                         if (!ask) box->record();
                     }
                     if (!ask) box->save();
                     return out;
                 });
}
