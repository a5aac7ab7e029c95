/*
 * Turns metadata and ledger records into lists of field texts and back, purely by column position.
 * Two shared templates do the reading, and their callers supply how a text is stored: plain
 * assignment for string lists, or the caches of `FieldReader` for records of views. Ledger columns
 * are three of their own, the 11 metadata columns, then two more, so the headers, writers and
 * readers have to change together. Time stamps are written and parsed here by one pattern.
 */
#include "freespace/CleanupFields.h"

#include "foundation/TableReading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

namespace Cleanup {
namespace {

// Serves the writer and the parser alike: in `parseStamp` a letter stands for a digit, and every
// other character must match exactly.
const QString kStampPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Sets `m` from the 11 metadata columns starting at `at`; the caller made sure they are there.
// `text(slot, field, repeats)` sets one text; `repeats` marks the texts that recur across
// messages (account, folder), as against those of one message.
template <class Fields, class Text, class Categories>
void fillMeta(const Fields& f, qsizetype at, Meta& m, const Text& text,
              const Categories& categories) {
    text(m.path, f[at], false);
    text(m.outlookID, f[at + 1], false);
    text(m.messageID, f[at + 2], false);
    text(m.account, f[at + 3], true);
    text(m.folder, f[at + 4], true);
    text(m.folderID, f[at + 5], true);
    m.categories = categories(f[at + 6]);
    // Anything but "0" counts as read, an empty text included.
    m.isRead = f[at + 7] != QLatin1String("0");
    m.flag = Tables::readDigits(f[at + 8]).value_or(0);
    text(m.received, f[at + 9], false);
    text(m.subject, f[at + 10], false);
}

// Sets `row` from a ledger line's fields; false, `row` untouched, when they are no complete row.
template <class Fields, class Text, class Categories>
bool fillLedgerRow(const Fields& f, LedgerRow& row, const Text& text,
                   const Categories& categories) {
    // The size and the status are both checked before the first write, which is what leaves `row`
    // untouched on failure.
    if (f.size() < 16) return false;
    const std::optional<Status> status = statusFrom(f[2]);
    if (!status) return false;
    text(row.batch, f[0], true);
    text(row.time, f[1], true);
    row.status = *status;
    // The metadata fills columns 3 to 13, hence the digest at 14 and the size at 15.
    fillMeta(f, 3, row.meta, text, categories);
    text(row.sha, f[14], false);
    row.bytes = Tables::readDigits(f[15]).value_or(0);
    return true;
}

// Plain lists own their texts already, so the hint about repeats is of no use and copying the
// string shares its data.
void assign(QString& slot, const QString& text, bool) {
    slot = text;
}

} // namespace

// The order is the file format: `fillMeta` and `metaFields` use the same positions without looking
// at these names.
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
        // One element that is no string discards the whole list, not just itself.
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
    Meta m;
    fillMeta(f, 0, m, assign, categoriesFrom);
    return m;
}

QStringList ledgerFields(const LedgerRow& row) {
    QStringList f{row.batch, row.time, statusText(row.status)};
    f += metaFields(row.meta);
    f += QStringList{row.sha, QString::number(row.bytes)};
    return f;
}

std::optional<LedgerRow> ledgerFrom(const QStringList& f) {
    LedgerRow row;
    if (!fillLedgerRow(f, row, assign, categoriesFrom)) return std::nullopt;
    return row;
}

std::optional<Meta> FieldReader::meta(const CsvRecord& f) {
    if (f.size() < 11) return std::nullopt;
    // One line per message here: its own texts never repeat.
    Meta m;
    fillMeta(
        f, 0, m,
        [&](QString& slot, QStringView t, bool repeats) {
            slot = repeats ? repeated(t) : t.toString();
        },
        [&](QStringView t) { return categories(t); });
    return m;
}

std::optional<LedgerRow> FieldReader::ledgerRow(const CsvRecord& f) {
    LedgerRow row;
    const bool complete = fillLedgerRow(
        f, row,
        [&](QString& slot, QStringView t, bool repeats) {
            // A message's own texts go through `recent`, since its next row is likely to carry
            // them again.
            slot = repeats ? repeated(t) : recent(t);
        },
        [&](QStringView t) { return categories(t); });
    if (!complete) return std::nullopt;
    return row;
}

bool FieldReader::ledgerRowOver(const CsvRecord& f, LedgerRow& row) {
    return fillLedgerRow(
        f, row,
        [&](QString& slot, QStringView t, bool repeats) {
            // An equal text is left alone, so the row keeps the copy it shares; assigning would
            // only make a second one for the same characters.
            if (slot != t) slot = repeats ? repeated(t) : t.toString();
        },
        [&](QStringView t) { return categories(t); });
}

QString FieldReader::repeated(QStringView text) {
    if (const auto known = repeated_.constFind(text); known != repeated_.constEnd()) return *known;
    QString made = text.toString();
    // The key views the heap characters of `made`, which the stored value shares. Neither may be
    // modified in place afterwards, or the key could point at freed memory.
    repeated_.insert(QStringView(made), made);
    return made;
}

QString FieldReader::recent(QStringView text) {
    // Rows of one message are written a batch apart at most, far fewer rows than this.
    constexpr qsizetype kKept = 16384;
    if (const auto known = recent_.constFind(text); known != recent_.constEnd()) return *known;
    // Clearing drops only the cache's own references: rows already built keep their strings, and
    // later repeats simply start a new shared copy.
    if (recent_.size() >= kKept) recent_.clear();
    QString made = text.toString();
    recent_.insert(QStringView(made), made);
    return made;
}

QStringList FieldReader::categories(QStringView json) {
    if (json == QLatin1String("[]")) return {};
    // Keyed by the JSON text, so a repeated list is parsed once; a text that yields no list is
    // remembered as empty too.
    if (const auto known = categories_.constFind(json); known != categories_.constEnd())
        return known->list;
    Categories made{json.toString(), {}};
    made.list = categoriesFrom(made.json);
    // The view is taken before `made` is handed over and stays valid, because a string passes on
    // its character buffer rather than duplicating it.
    const QStringView key(made.json);
    return categories_.insert(key, std::move(made))->list;
}

// The C locale keeps the digits ASCII whatever the user's settings, as `parseStamp` accepts no
// others.
QString stamp(const QDateTime& date) {
    return QLocale::c().toString(date.toLocalTime(), kStampPattern);
}

// The length check makes indexing the pattern by the same `i` valid. For "2024-05-01 10:20:30" the
// five separators each step `part` on, giving 2024, 5, 1, 10, 20, 30.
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
    // Digits in the right places may still be no date: "2024-02-30 10:00:00" passes the loop and
    // is turned away here.
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    // The text holds no zone, so the same stamp read under another zone names another moment.
    const QDateTime stamped(date, time, Qt::LocalTime);
    if (!stamped.isValid()) return std::nullopt;
    return stamped;
}

} // namespace Cleanup
