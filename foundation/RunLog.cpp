#include "foundation/RunLog.h"

#include "foundation/Files.h"
#include "foundation/TableReading.h"

namespace RunLog {
namespace {

// One record of runs.tsv; a line of fewer than 7 TAB fields is none.
std::optional<RunEntry> parseLine(const QString& line) {
    const std::optional<QStringList> row = Tables::splitRow(line);
    if (!row || row->size() < 7) return std::nullopt;
    const QStringList& f = *row;
    return RunEntry{f[0], f[1], f[2], f[3], Tables::readInt(f[4]), Tables::readInt(f[5]), f[6]};
}

} // namespace

QList<RunEntry> parse(const QString& text) {
    QList<RunEntry> entries;
    // Only a line feed ends a record: a CR before it stays at the end of the last field.
    for (const QString& line : text.split(u'\n'))
        if (const std::optional<RunEntry> entry = parseLine(line)) entries.append(*entry);
    return entries;
}

QList<RunEntry> recent(const QString& fid, const QString& acc, int limit, const QString& path) {
    QList<RunEntry> matching;
    if (limit <= 0) return matching;
    // The engine adds a record per folder of every run: read line by line, keeping the last few.
    const auto reader = Files::lines(path);
    for (std::string_view bytes; reader->next(bytes);) {
        const std::optional<QString> line = Tables::strictUtf8(Files::bytesOf(bytes));
        const std::optional<RunEntry> entry = line ? parseLine(*line) : std::nullopt;
        if (!entry || entry->fid != fid || entry->acc != acc) continue;
        if (matching.size() == limit) matching.removeFirst();
        matching.append(*entry);
    }
    return matching;
}

} // namespace RunLog
