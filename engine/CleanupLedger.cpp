/*
 * Loads the removal ledger into rows and reduces them to the last row per message id, without
 * changing the file.
 */
#include "engine/CleanupLedger.h"

#include "engine/CleanupCsv.h"
#include "engine/CleanupFields.h"
#include "foundation/TableReading.h"

#include <QFileInfo>

namespace Cleanup {

QList<LedgerRow> readLedger(const QString& root) {
    const QString path = root + ledgerFile;
    // A pipe or a link in its place would block the read or lead elsewhere.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink()) return {};
    const std::optional<QString> text = Tables::readUtf8(path);
    if (!text) return {};
    const QList<QStringList> records = csvParseLines(*text);
    QList<LedgerRow> rows;
    // Record 0 is the header, so reading starts at 1; an empty file or a lone header gives no
    // rows.
    for (qsizetype i = 1; i < records.size(); ++i)
        if (std::optional<LedgerRow> row = ledgerFrom(records[i])) rows.append(*row);
    return rows;
}

QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows) {
    QHash<QString, LedgerRow> out;
    // insert replaces the value already under a key, so going in file order lets the last row win.
    for (const LedgerRow& row : rows)
        out.insert(row.meta.outlookID, row);
    return out;
}

} // namespace Cleanup
