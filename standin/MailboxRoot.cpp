#include "standin/MailboxRoot.h"

#include "foundation/Paths.h"

QString mailboxRoot() {
    QString root = qEnvironmentVariable("DOVANE_MAILBOX");
    if (root.isEmpty()) root = Paths::base() + QStringLiteral("/Mailbox");
    return root.endsWith(u'/') ? root : root + u'/';
}
