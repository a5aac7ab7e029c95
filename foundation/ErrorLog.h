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
// not a plain token is dropped. Failures are ignored.
void note(const QString& code, const QString& detail = {});

// The latest valid records, newest first.
QList<Entry> recent(int limit = 10);

} // namespace ErrorLog
