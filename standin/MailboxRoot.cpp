#include "standin/MailboxRoot.h"

#include "platform/MailClientFacts.h"

QString mailboxRoot() {
    // One rule for the program's platform layer and the engine.
    const QString root = platform::MailClientFacts::defaultRoot();
    return root.endsWith(u'/') ? root : root + u'/';
}
