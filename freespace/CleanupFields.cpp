#include "freespace/CleanupFields.h"

#include "foundation/TableReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace Cleanup {
namespace {

const QString kStampPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The 11 metadata columns starting at `at`; the caller made sure they are there.
Meta metaAt(const QStringList& f, qsizetype at) {
    Meta m;
    m.path = f[at];
    m.outlookID = f[at + 1];
    m.messageID = f[at + 2];
    m.account = f[at + 3];
    m.folder = f[at + 4];
    m.folderID = f[at + 5];
    m.categories = categoriesFrom(f[at + 6]);
    m.isRead = f[at + 7] != QLatin1String("0");
    m.flag = Tables::readDigits(f[at + 8]).value_or(0);
    m.received = f[at + 9];
    m.subject = f[at + 10];
    return m;
}

} // namespace

const QStringList& metaHeader() {
    static const QStringList header{"path",   "outlook_id", "message_id", "account",
                                    "folder", "folder_id",  "categories", "is_read",
                                    "flag",   "received",   "subject"};
    return header;
}

const QStringList& ledgerHeader() {
    static const QStringList header = [] {
        QStringList h{"batch", "time", "status"};
        h += metaHeader();
        h += QStringList{"sha256", "bytes"};
        return h;
    }();
    return header;
}

QString categoriesJSON(const QStringList& categories) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(categories)).toJson(QJsonDocument::Compact));
}

QStringList categoriesFrom(const QString& text) {
    if (text == QLatin1String("[]")) return {}; // most messages: no JSON parser needed
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray()) return {};
    QStringList list;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString()) return {};
        list.append(v.toString());
    }
    return list;
}

QStringList metaFields(const Meta& m) {
    return {m.path,
            m.outlookID,
            m.messageID,
            m.account,
            m.folder,
            m.folderID,
            categoriesJSON(m.categories),
            m.isRead ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(m.flag),
            m.received,
            m.subject};
}

std::optional<Meta> metaFrom(const QStringList& f) {
    if (f.size() < 11) return std::nullopt;
    return metaAt(f, 0);
}

QStringList ledgerFields(const LedgerRow& row) {
    QStringList f{row.batch, row.time, statusText(row.status)};
    f += metaFields(row.meta);
    f += QStringList{row.sha, QString::number(row.bytes)};
    return f;
}

std::optional<LedgerRow> ledgerFrom(const QStringList& f) {
    if (f.size() < 16) return std::nullopt;
    const std::optional<Status> status = statusFrom(f[2]);
    if (!status) return std::nullopt;
    LedgerRow row;
    row.batch = f[0];
    row.time = f[1];
    row.status = *status;
    row.meta = metaAt(f, 3);
    row.sha = f[14];
    row.bytes = Tables::readDigits(f[15]).value_or(0);
    return row;
}

QString stamp(const QDateTime& date) {
    return QLocale::c().toString(date.toLocalTime(), kStampPattern);
}

std::optional<QDateTime> parseStamp(const QString& text) {
    // Read by hand: planning reads one stamp per message, and a locale's parser is slow.
    if (text.size() != kStampPattern.size()) return std::nullopt;
    int parts[6] = {};
    int part = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i], p = kStampPattern[i];
        if (p.isLetter()) {
            if (c < u'0' || c > u'9') return std::nullopt;
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
        } else if (c != p) {
            return std::nullopt;
        } else {
            ++part;
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QDateTime stamped(date, time, Qt::LocalTime);
    if (!stamped.isValid()) return std::nullopt;
    return stamped;
}

} // namespace Cleanup
