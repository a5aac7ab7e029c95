#include "engine/CleanupLedger.h"

#include "engine/CleanupCsv.h"
#include "foundation/TableReading.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace Cleanup {
namespace {

constexpr qsizetype kMetaFields = 11;
constexpr qsizetype kLedgerFields = 16;

} // namespace

QStringList categoriesFrom(const QString& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray()) return {};
    QStringList out;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString()) return {};
        out.append(v.toString());
    }
    return out;
}

std::optional<Meta> metaFrom(const QStringList& f) {
    if (f.size() < kMetaFields) return std::nullopt;
    Meta m;
    m.path = f[0];
    m.outlookID = f[1];
    m.messageID = f[2];
    m.account = f[3];
    m.folder = f[4];
    m.folderID = f[5];
    m.categories = categoriesFrom(f[6]);
    m.isRead = f[7] != u"0";
    m.flag = Tables::readInt(f[8]);
    m.received = f[9];
    m.subject = f[10];
    return m;
}

std::optional<LedgerRow> ledgerRowFrom(const QStringList& f) {
    if (f.size() < kLedgerFields) return std::nullopt;
    const std::optional<Status> status = statusFrom(f[2]);
    if (!status) return std::nullopt;
    LedgerRow row;
    row.batch = f[0];
    row.time = f[1];
    row.status = *status;
    row.meta = *metaFrom(f.mid(3, kMetaFields));
    row.sha = f[14];
    row.bytes = Tables::readInt(f[15]);
    return row;
}

QList<LedgerRow> readLedger(const QString& root) {
    const QString path = root + QStringLiteral("DELETED.csv");
    // A pipe or a link in its place would block the read or lead elsewhere.
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink()) return {};
    const std::optional<QString> text = Tables::readUtf8(path);
    if (!text) return {};
    const QList<QStringList> records = csvParseLines(*text);
    QList<LedgerRow> rows;
    for (qsizetype i = 1; i < records.size(); ++i)
        if (std::optional<LedgerRow> row = ledgerRowFrom(records[i])) rows.append(*row);
    return rows;
}

QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows) {
    QHash<QString, LedgerRow> out;
    for (const LedgerRow& row : rows)
        out.insert(row.meta.outlookID, row);
    return out;
}

} // namespace Cleanup
