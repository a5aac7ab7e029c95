#include "model/HistoryCsv.h"

#include "model/HistoryRows.h"

#include <QSaveFile>

namespace HistoryCsv {
namespace {

// The fixed Romanian word of each kind, like the logs'; none for an unknown kind.
QByteArray typeWord(int kind) {
    switch (kind) {
    case HistoryRows::labeling:
        return "marcare";
    case HistoryRows::exportKind:
        return "export";
    case HistoryRows::scan:
        return "scanare";
    case HistoryRows::warning:
        return "avertisment";
    case HistoryRows::freeSpace:
        return "eliberare";
    default:
        return {};
    }
}

// Commas and line breaks stay as they are inside the quotes.
QByteArray quoted(const QString& value) {
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

// Rows are gathered into blocks of about this many bytes before each write.
constexpr qsizetype kBlock = 64 * 1024;

} // namespace

QByteArray header() {
    return "timestamp,type,detail,location\n";
}

QByteArray line(const HistRow& row) {
    return row.ts.toUtf8() + ',' + typeWord(row.kind) + ',' + quoted(row.text) + ',' +
           quoted(row.loc) + '\n';
}

bool write(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray block = header();
    bool written = true;
    // The file holds the events oldest first: the rows come out in the order the file wants.
    History::forEach([&](const HistoryEvent& e) {
        const std::optional<HistRow> row = HistoryRows::rowOf(e);
        if (!row || !written) return;
        block += line(*row);
        if (block.size() < kBlock) return;
        written = file.write(block) == block.size();
        block.clear();
    });
    written = written && file.write(block) == block.size();
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace HistoryCsv
