#pragma once
#include "foundation/Paths.h"

#include <QList>
#include <QString>

// One folder of one labeling run, as the engine records it in runs.tsv.
struct RunEntry {
    QString ts; // "yyyy-MM-dd HH:mm"
    QString fid;
    QString acc;
    QString label;
    qint64 added = 0;
    qint64 secs = 0;
    QString src; // the engine's word for what started the run; carried, not read

    QString id() const { return ts + u'|' + fid; }
    bool operator==(const RunEntry&) const = default;
};

// Reader of runs.tsv, which only the engine writes.
namespace RunLog {

// The records of `text` in order; lines of fewer than 7 TAB fields are skipped.
QList<RunEntry> parse(const QString& text);

// The latest `limit` records of one folder of one account, oldest of them first, read line by
// line (a line that is not UTF-8 is skipped). Empty when the file is missing or unreadable.
QList<RunEntry> recent(const QString& fid, const QString& acc, int limit = 3,
                       const QString& path = Paths::runs());

} // namespace RunLog
