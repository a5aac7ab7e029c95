/*
 * Turns an answer into rows by trying each line against the two tab-separated forms and dropping
 * those that fit neither.
 */
#include "foundation/ApplyResult.h"

#include "foundation/TableReading.h"

std::optional<ApplyResult> ApplyResult::fromLine(const QString& line, int id) {
    const QStringList f = line.split(u'\t');
    ApplyResult row;
    row.id = id;
    if (f.size() >= 4 && f[0] == u"R") {
        row.folder = f[1];
        row.added = Tables::readInt(f[2]);
        row.errs = Tables::readInt(f[3]);
        // value() gives an empty string past the end, so a line of just four fields still makes a
        // row.
        row.acc = f.value(4);
        row.had = Tables::readInt(f.value(5));
        row.found = Tables::readInt(f.value(6));
        row.label = f.value(7).replace(u',', QStringLiteral(", "));
        return row;
    }
    if (f.size() >= 3 && f[0] == u"E") {
        row.kind = Kind::error;
        row.folder = f[1];
        row.note = f[2];
        row.acc = f.value(3);
        return row;
    }
    return std::nullopt;
}

QList<ApplyResult> ApplyResult::fromAnswer(const QString& answer) {
    QList<ApplyResult> rows;
    // The id is the number of rows kept so far, so a skipped line leaves no gap: an "R" line, a
    // stray one and an "E" line give ids 0 and 1.
    for (const QString& line : Tables::splitLines(answer))
        if (auto row = fromLine(line, int(rows.size()))) rows.append(*row);
    return rows;
}
