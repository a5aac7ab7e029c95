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

// MANIFEST.csv is parsed whole, so it must fit in memory.
constexpr int64_t kMaxManifestBytes = 512ll * 1024 * 1024;

} // namespace

std::optional<QList<ManifestRow>> readManifest(const QString& root) {
    const RegularFile::Contents file =
        RegularFile::read(QFile::encodeName(root + manifestFile).toStdString(), kMaxManifestBytes,
                          RegularFile::Over::refuse);
    if (file.status != RegularFile::Contents::Status::ok) return std::nullopt;
    const QByteArrayView bytes(file.bytes.data(), qsizetype(file.bytes.size()));
    if (!bytes.isValidUtf8()) return std::nullopt;
    const QList<QStringList> records = csvParse(QString::fromUtf8(bytes));
    QList<ManifestRow> rows;
    rows.reserve(records.size());
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QStringList& f = records[i];
        if (f.size() < 3) continue;
        rows.append({f[0], Tables::readDigits(f[1]).value_or(-1), f[2], f.value(3)});
    }
    return rows;
}

QHash<QString, Meta> readMeta(const QString& root) {
    QHash<QString, Meta> metas;
    bool header = true;
    const bool read = forEachRecord(root + metaFile, [&](const QStringList& fields) {
        if (std::exchange(header, false)) return;
        if (std::optional<Meta> meta = metaFrom(fields))
            metas.insert(nfc(meta->path), std::move(*meta));
    });
    return read ? metas : QHash<QString, Meta>();
}

QList<LedgerRow> readLedger(const QString& root) {
    QList<LedgerRow> rows;
    // Room for about every row at once (a row with its digest and path takes some 200 bytes):
    // growing a long list step by step would copy it again and again.
    rows.reserve(qsizetype(std::min<qint64>(QFileInfo(root + ledgerFile).size() / 200, 1 << 22)));
    // The header is no row (its status column says "status"), so every line is tried.
    const bool read = forEachRecord(root + ledgerFile, [&](const QStringList& fields) {
        if (std::optional<LedgerRow> row = ledgerFrom(fields)) rows.append(std::move(*row));
    });
    return read ? rows : QList<LedgerRow>();
}

namespace {

// Where each message's last row is, so each row is copied or moved once.
QHash<QString, qsizetype> lastRows(const QList<LedgerRow>& rows) {
    QHash<QString, qsizetype> last;
    last.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        last.insert(nfc(rows[i].meta.outlookID), i);
    return last;
}

} // namespace

QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows) {
    const QHash<QString, qsizetype> last = lastRows(rows);
    QHash<QString, LedgerRow> out;
    out.reserve(last.size());
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        out.insert(it.key(), rows[it.value()]);
    return out;
}

QHash<QString, LedgerRow> latest(QList<LedgerRow>&& rows) {
    const QHash<QString, qsizetype> last = lastRows(rows);
    QHash<QString, LedgerRow> out;
    out.reserve(last.size());
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        out.insert(it.key(), std::move(rows[it.value()]));
    return out;
}

bool countsAsRemoved(Status status) {
    return status == Status::pending || status == Status::deleted || status == Status::purged ||
           status == Status::emptied;
}

int removedFromMailClient(const QString& root) {
    int n = 0;
    for (const LedgerRow& row : latest(readLedger(root)))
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
