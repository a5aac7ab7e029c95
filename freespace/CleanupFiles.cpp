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

QList<LedgerRow> readLedger(const QString& root, qint64 from) {
    QList<LedgerRow> rows;
    // Room for about every row at once (a row with its digest and path takes some 200 bytes):
    // growing a long list step by step would copy it again and again.
    rows.reserve(qsizetype(std::clamp<qint64>((ledgerSize(root) - from) / 200, 0, 1 << 22)));
    // The header is no row (its status column says "status"), so every line is tried.
    const bool read = forEachRecord(
        root + ledgerFile,
        [&](const QStringList& fields) {
            if (std::optional<LedgerRow> row = ledgerFrom(fields)) rows.append(std::move(*row));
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
