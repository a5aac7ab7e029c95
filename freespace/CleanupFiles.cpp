#include "freespace/CleanupFiles.h"

#include "base/RegularFile.h"
#include "foundation/TableReading.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupLines.h"
#include "freespace/CleanupText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace Cleanup {
namespace {

// The column of DELETED.csv that holds the mail-client id.
constexpr qsizetype kLedgerIdColumn = 4;

// Room made ahead for at most this many rows: a flood of damaged lines must not reserve memory
// of its own; a longer ledger grows its containers as it is read.
constexpr qsizetype kMaxRowsAhead = 1 << 22;

} // namespace

QHash<QString, Meta> readMeta(const QString& root) {
    QHash<QString, Meta> metas;
    FieldReader reader;
    bool header = true;
    const bool read = forEachRecord(root + metaFile, [&](const CsvRecord& fields) {
        if (std::exchange(header, false)) return;
        if (std::optional<Meta> meta = reader.meta(fields)) {
            QString key = nfc(meta->path);
            metas.insert(std::move(key), std::move(*meta));
        }
    });
    return read ? metas : QHash<QString, Meta>();
}

QList<LedgerRow> readLedger(const QString& root, qint64 from) {
    QList<LedgerRow> rows;
    // Room for about every row at once (a row with its digest and path takes some 200 bytes):
    // growing a long list step by step would copy it again and again.
    rows.reserve(qsizetype(std::clamp<qint64>((ledgerSize(root) - from) / 200, 0, kMaxRowsAhead)));
    FieldReader reader;
    // The header is no row (its status column says "status"), so every line is tried.
    const bool read = forEachRecord(
        root + ledgerFile,
        [&](const CsvRecord& fields) {
            if (std::optional<LedgerRow> row = reader.ledgerRow(fields))
                rows.append(std::move(*row));
        },
        from);
    return read ? rows : QList<LedgerRow>();
}

qint64 ledgerSize(const QString& root) {
    return QFileInfo(root + ledgerFile).size();
}

namespace {

// From the end, so the first row met of each message is its last and each row is taken once.
template <class Take>
QHash<QString, LedgerRow> lastRows(const QList<LedgerRow>& rows, const Take& take) {
    QHash<QString, LedgerRow> out;
    out.reserve(rows.size());
    for (qsizetype i = rows.size(); i-- > 0;) {
        QString key = nfc(rows[i].meta.outlookID);
        if (!out.contains(key)) out.emplace(std::move(key), take(i));
    }
    return out;
}

} // namespace

QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows) {
    return lastRows(rows, [&](qsizetype i) { return rows[i]; });
}

QHash<QString, LedgerRow> latest(QList<LedgerRow>&& rows) {
    return lastRows(rows, [&](qsizetype i) { return std::move(rows[i]); });
}

QHash<QString, LedgerRow> readLatest(const QString& root, qint64 from) {
    return tryReadLatest(root, from).value_or(QHash<QString, LedgerRow>());
}

std::optional<QHash<QString, LedgerRow>> tryReadLatest(const QString& root, qint64 from) {
    // Room for a message per line from the start: grown step by step, the map would move its
    // large rows again and again into ever new memory.
    QHash<QString, LedgerRow> last;
    last.reserve(std::min(countLines(root + ledgerFile, from), kMaxRowsAhead));
    FieldReader reader;
    const bool read = forEachRecord(
        root + ledgerFile,
        [&](const CsvRecord& fields) {
            // A message's later row is written over its earlier one, keeping the texts they
            // share; its id is looked up in place, without a copy.
            if (fields.size() > kLedgerIdColumn) {
                const QStringView id = fields[kLedgerIdColumn];
                const auto known = last.find(nfc(QString::fromRawData(id.data(), id.size())));
                if (known != last.end()) {
                    reader.ledgerRowOver(fields, *known);
                    return;
                }
            }
            LedgerRow row;
            if (reader.ledgerRowOver(fields, row)) {
                QString key = nfc(row.meta.outlookID);
                last.emplace(std::move(key), std::move(row));
            }
        },
        from);
    if (read) return last;
    if (!QFileInfo(root + ledgerFile).exists() && !QFileInfo(root + ledgerFile).isSymLink())
        return QHash<QString, LedgerRow>();
    return std::nullopt;
}

bool countsAsRemoved(Status status) {
    return status == Status::pending || status == Status::deleted || status == Status::purged ||
           status == Status::emptied;
}

std::optional<int> removedFromMailClient(const QString& root) {
    const std::optional<QHash<QString, LedgerRow>> last = tryReadLatest(root);
    if (!last) return std::nullopt;
    int n = 0;
    for (const LedgerRow& row : *last)
        if (row.status == Status::deleted || row.status == Status::purged ||
            row.status == Status::emptied)
            ++n;
    return n;
}

bool appendLedger(const QString& root, const QList<LedgerRow>& rows) {
    QList<QStringList> lines;
    lines.reserve(rows.size());
    for (const LedgerRow& row : rows)
        lines.append(ledgerFields(row));
    return appendRecords(root + ledgerFile, csvLine(ledgerHeader()).toUtf8() + '\n', lines);
}

} // namespace Cleanup
