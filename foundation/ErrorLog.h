#pragma once
#include <QList>
#include <QString>

// codes.log: the recent error codes, for the diagnostics report.
namespace ErrorLog {

struct Entry {
    QString ts;
    QString code;
    QString detail;
};

// Records one occurrence. The same code is not recorded twice in one minute; a detail that is
// not a plain token is dropped. A codes.log that exists but cannot be read is never rewritten.
// False when the record was not stored (a repeat within the minute counts as stored).
bool note(const QString& code, const QString& detail = {});

// The latest valid records, newest first.
QList<Entry> recent(int limit = 10);

} // namespace ErrorLog
