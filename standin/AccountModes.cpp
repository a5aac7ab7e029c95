/*
 * Writes one line per account to the file named by the first argument, while the returned string
 * carries only the status. Both modes run the same steps and differ just in the function that
 * forms a line.
 */
#include "standin/AccountModes.h"

#include "foundation/Files.h"
#include "standin/ClientGate.h"
#include "standin/Mailbox.h"
#include "standin/MailboxRoot.h"

namespace {

using LineOf = QString (*)(const Mailbox::Account&);

// `lineOf` is a plain function pointer, so the lambdas passed here cannot capture anything. The
// refusal comes before the listing, so a refused run leaves the output file untouched.
QString writeAccounts(const QStringList& arguments, LineOf lineOf) {
    if (arguments.isEmpty() || arguments.front().isEmpty()) return QStringLiteral("ERR\tother");
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;
    QString text;
    // The accounts' folders and account files name them: no folder, table or message is read.
    for (const Mailbox::Account& account : Mailbox::listAccounts(mailboxRoot()))
        text += lineOf(account) + u'\n';
    if (!Files::writeAtomic(arguments.front(), text.toUtf8()))
        return QStringLiteral("ERR\tother\twrite");
    return QStringLiteral("OK");
}

} // namespace

QString accountsMode(const QStringList& arguments) {
    return writeAccounts(arguments, [](const Mailbox::Account& a) { return a.name; });
}

QString accountTypesMode(const QStringList& arguments) {
    return writeAccounts(arguments, [](const Mailbox::Account& a) {
        // The third field is left out, not written empty, when the account has no server.
        return a.server.isEmpty() ? a.name + u'\t' + a.type
                                  : a.name + u'\t' + a.type + u'\t' + a.server;
    });
}
