/*
 * Converts message metadata and ledger rows to and from lists of text fields, with helpers for
 * category lists, integers and local timestamps. A ledger row is batch, time and status, then the
 * eleven metadata fields, then hash and byte count, so the ledger functions reuse the metadata
 * ones. Fields are matched by position, so the headers, writers and readers must keep the same
 * order.
 */
#include "engine/CleanupFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace Cleanup {
namespace {

const QString kStampPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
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

// One element that is not a string discards the whole list; text that is no JSON array also gives
// an empty list.
QStringList categoriesFrom(const QString& text) {
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray()) return {};
    QStringList list;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isString()) return {};
        list.append(v.toString());
    }
    return list;
}

std::optional<qint64> parseInteger(const QString& text) {
    qsizetype start = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) start = 1;
    // Empty text or a lone sign has no digits and is refused here; "-5" passes with `start` at 1.
    if (start == text.size()) return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i)
        if (!isAsciiDigit(text[i])) return std::nullopt;
    bool ok = false;
    // toLongLong takes a leading "+" and "-" and checks the range.
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits beyond the 64-bit range fail here rather than wrap.
    if (!ok) return std::nullopt;
    return value;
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
    Meta m;
    m.path = f[0];
    m.outlookID = f[1];
    m.messageID = f[2];
    m.account = f[3];
    m.folder = f[4];
    m.folderID = f[5];
    m.categories = categoriesFrom(f[6]);
    // Anything but "0" counts as read, an empty field included.
    m.isRead = f[7] != QLatin1String("0");
    m.flag = parseInteger(f[8]).value_or(0);
    m.received = f[9];
    m.subject = f[10];
    return m;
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
    // The size check above means the slice holds exactly fields 3 to 13, so the dereference always
    // has a value.
    row.meta = *metaFrom(f.mid(3, 11));
    row.sha = f[14];
    row.bytes = parseInteger(f[15]).value_or(0);
    return row;
}

QString stamp(const QDateTime& date) {
    return QLocale::c().toString(date.toLocalTime(), kStampPattern);
}

std::optional<QDateTime> parseStamp(const QString& text) {
    if (text.size() != kStampPattern.size()) return std::nullopt;
    QDateTime date = QLocale::c().toDateTime(text, kStampPattern);
    if (!date.isValid()) return std::nullopt;
    // Marks the clock time as local without shifting it. The text names no zone, so the same stamp
    // read under another time zone gives a different instant.
    date.setTimeSpec(Qt::LocalTime);
    return date;
}

} // namespace Cleanup
