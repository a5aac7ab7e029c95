#pragma once
#include <QString>

// The folder of the mailbox the stand-in engine works on: DOVANE_MAILBOX when it is set and not
// empty, else "Mailbox" in the base folder. Ends with "/".
QString mailboxRoot();
