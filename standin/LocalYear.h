#pragma once
#include <QtGlobal>

// The local-time year of an instant (seconds since 1970), as QDateTime gives it, without a
// time-zone conversion per call: runs over every message of a mailbox ask it once per message.
int localYear(qint64 secs);
