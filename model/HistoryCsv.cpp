#include "model/HistoryCsv.h"

#include "model/HistoryRows.h"

#include <QRegularExpression>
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

// A spreadsheet runs a cell that begins with one of these as a formula.
bool formulaStart(const QString& value) {
    return !value.isEmpty() && QStringView(u"=+-@\t\r").contains(value.front());
}

// Commas and line breaks stay as they are inside the quotes; a value a spreadsheet would run is
// kept as text by an apostrophe before it.
QByteArray quoted(const QString& value) {
    QByteArray bytes = (formulaStart(value) ? u'\'' + value : value).toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

// A stamp as the program writes it goes as it is; anything else another writer left in its place
// is quoted, so it can neither add cells nor run.
QByteArray stampCell(const QString& ts) {
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"));
    return stamp.match(ts).hasMatch() ? ts.toUtf8() : quoted(ts);
}

// Rows are gathered into blocks of about this many bytes before each write.
constexpr qsizetype kBlock = 64 * 1024;

} // namespace

QByteArray header() {
    return "timestamp,type,detail,location\n";
}

QByteArray line(const HistRow& row) {
    return stampCell(row.ts) + ',' + typeWord(row.kind) + ',' + quoted(row.text) + ',' +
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
