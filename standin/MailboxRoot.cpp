#include "standin/MailboxRoot.h"

#include "platform/RunningApps.h"

QString mailboxRoot() {
    // One rule for the program's platform layer and the engine.
    const QString root = platform::MailClientApps::defaultRoot();
    return root.endsWith(u'/') ? root : root + u'/';
}
