#include "foundation/ExportLog.h"

#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/LineReader.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

namespace ExportLog {

void append(const QStringList& keys, qint64 count) {
    Paths::ensure();
    const QString stamp = History::stamp();
    QStringList lines;
    for (const QString& key : keys)
        lines.append(Tables::cleanField(key) + u'\t' + stamp + u'\t' + QString::number(count));
    // One write, so the engine or another thread never splits the lines of one export.
    Files::append(Paths::exports(), (lines.join(u'\n') + u'\n').toUtf8());
}

QHash<QString, QString> lastByFolder() {
    QHash<QString, QString> latest;
    LineReader reader(Paths::exports());
    QByteArray bytes;
    while (reader.next(bytes)) {
        const std::optional<QString> text = Tables::strictUtf8(bytes);
        if (!text) continue;
        for (const QString& line : Tables::splitLines(*text)) {
            const std::optional<QStringList> row = Tables::splitRow(line);
            if (!row || row->size() < 2) continue;
            latest.insert(row->at(0), row->at(1)); // the file is in time order: later lines win
        }
    }
    return latest;
}

} // namespace ExportLog
