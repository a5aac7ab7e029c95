#pragma once
#include <QDateTime>
#include <QtGlobal>

// The local-time year of an instant (seconds since 1970), as QDateTime gives it, without a
// time-zone conversion per call: runs over every message of a mailbox ask it once per message.
int localYear(qint64 secs);

// The local date and time of an instant as QDateTime gives it, held as a UTC value, for
// formatting only: the time zone is read once per run, not once per call as a local QDateTime
// does.
QDateTime localWallClock(qint64 secs);
