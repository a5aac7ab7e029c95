#include "foundation/ExportLog.h"

#include "foundation/Files.h"
#include "foundation/History.h"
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
    const auto text = Tables::readUtf8(Paths::exports());
    if (!text) return latest;
    for (const QString& line : Tables::splitLines(*text)) {
        const std::optional<QStringList> row = Tables::splitRow(line);
        if (!row) continue;
        const QStringList& f = *row;
        if (f.size() < 2) continue;
        latest.insert(f[0], f[1]); // the file is in time order: later lines win
    }
    return latest;
}

} // namespace ExportLog
