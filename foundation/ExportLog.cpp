#include "foundation/ExportLog.h"

#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

namespace ExportLog {

bool append(const QStringList& keys, qint64 count) {
    Paths::ensure();
    const QString stamp = History::stamp();
    QStringList lines;
    for (const QString& key : keys)
        lines.append(Tables::cleanField(key) + u'\t' + stamp + u'\t' + QString::number(count));
    // One write, so the engine or another thread never splits the lines of one export.
    return Files::append(Paths::exports(), (lines.join(u'\n') + u'\n').toUtf8());
}

bool holds(const QStringList& keys, qint64 count, qint64 from) {
    // One write holds all of an export's lines: finding its first one is enough.
    const QString key = keys.isEmpty() ? QString() : Tables::cleanField(keys.first());
    const auto reader = Files::lines(Paths::exports());
    if (from > 0 && !reader->skip(from)) return false;
    for (std::string_view bytes; reader->next(bytes);) {
        const QStringList f = QString::fromUtf8(Files::bytesOf(bytes)).split(u'\t');
        if (keys.isEmpty() ? bytes.empty()
                           : f.size() >= 3 && f[0] == key && f[2] == QString::number(count))
            return true;
    }
    return false;
}

QHash<QString, QString> lastByFolder() {
    QHash<QString, QString> latest;
    const auto reader = Files::lines(Paths::exports());
    for (std::string_view bytes; reader->next(bytes);) {
        const std::optional<QString> text = Tables::strictUtf8(Files::bytesOf(bytes));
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
