#include "foundation/RunLog.h"

#include "foundation/TableReading.h"

namespace RunLog {

QList<RunEntry> parse(const QString& text) {
    QList<RunEntry> entries;
    // Only a line feed ends a record: a CR before it stays at the end of the last field.
    for (const QString& line : text.split(u'\n')) {
        const std::optional<QStringList> row = Tables::splitRow(line);
        if (!row) continue;
        const QStringList& f = *row;
        if (f.size() < 7) continue;
        entries.append(
            {f[0], f[1], f[2], f[3], Tables::readInt(f[4]), Tables::readInt(f[5]), f[6]});
    }
    return entries;
}

QList<RunEntry> recent(const QString& fid, const QString& acc, int limit, const QString& path) {
    QList<RunEntry> matching;
    const auto text = Tables::readUtf8(path);
    if (!text) return matching;
    for (const RunEntry& entry : parse(*text))
        if (entry.fid == fid && entry.acc == acc) matching.append(entry);
    return matching.mid(qMax<qsizetype>(0, matching.size() - qMax(0, limit)));
}

} // namespace RunLog
