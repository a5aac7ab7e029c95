/*
 * Writes and reads the CSV text of the free-space files. One state machine, parse, serves all
 * readers: it walks the text in runs of characters, gathers them in a Field and closes fields and
 * records at commas and line ends. csvParse hands it a whole text, while csvParseLine and
 * csvParseLines hand it one physical line at a time. RecentFields can be passed along so that
 * repeated values share memory.
 */
#include "freespace/CleanupCsv.h"

#include "export/Exporter.h"

namespace Cleanup {
namespace {

bool special(QChar c) {
    return c == u'"' || c == u',' || c == u'\n' || c == u'\r';
}

} // namespace

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(Exporter::csvEscape(field));
    return quoted.join(u',');
}

namespace {

// One field, put together from the runs of characters it is made of. A field of one run, the
// usual case, is made at its exact size, or shared with a recent field of the same text.
class Field {
public:
    void add(QStringView run) {
        // The first run is kept as a view without copying. A second run forces a real string: the
        // quoted field a""b arrives as a, one quote and b, and becomes a"b. The parsed text must
        // outlive the field, since the view points into it.
        if (!built_ && !single_) {
            run_ = run;
            single_ = true;
            return;
        }
        if (!built_) {
            text_ = run_.toString();
            built_ = true;
        }
        text_.append(run);
    }
    bool isEmpty() const { return built_ ? text_.isEmpty() : !single_ || run_.isEmpty(); }
    QString take(RecentFields* recent) {
        QString out = built_ ? std::move(text_) : recent ? recent->make(run_) : run_.toString();
        *this = Field();
        return out;
    }

private:
    QStringView run_;
    QString text_;
    bool single_ = false;
    bool built_ = false;
};

QList<QStringList> parse(QStringView text, RecentFields* recent) {
    QList<QStringList> records;
    QStringList record;
    Field field;
    bool quoted = false, content = false;
    const qsizetype n = text.size();
    auto endField = [&] { record.append(field.take(recent)); };
    // Records of one file have as many fields as the one before: room for them at once, not
    // grown field by field.
    qsizetype width = 16; // a ledger row's
    record.reserve(width);
    auto endRecord = [&] {
        // A blank line has neither content nor text and gives no record. A line holding just ""
        // did set content, so it gives a record with one empty field.
        if (content || !field.isEmpty()) {
            endField();
            width = record.size();
            records.append(std::move(record));
        }
        record = QStringList();
        record.reserve(width);
        field = Field();
        content = false;
    };
    qsizetype i = 0;
    while (i < n) {
        if (quoted) {
            // Everything up to the next quote belongs to the field, line ends included.
            const qsizetype q = text.indexOf(u'"', i);
            // A quote that is never closed takes the rest of the text as its field, and the
            // endRecord after the loop still delivers the record.
            if (q < 0) {
                field.add(text.mid(i));
                break;
            }
            field.add(text.mid(i, q - i));
            // Two quotes in a row stand for one, and the field stays quoted. A single one ends the
            // quoted part, though more characters may follow in the same field.
            if (q + 1 < n && text[q + 1] == u'"') {
                field.add(text.mid(q, 1));
                i = q + 2;
            } else {
                quoted = false;
                i = q + 1;
            }
            continue;
        }
        const QChar c = text[i];
        if (c == u'"') {
            // A quote opens a quoted part even in mid-field, so ab"c,d" reads as the single field
            // abc,d.
            quoted = content = true;
            ++i;
        } else if (c == u',') {
            endField();
            // Marks the record as non-empty, so "a," gives two fields, the second one empty.
            content = true;
            ++i;
        } else if (c == u'\n') {
            endRecord();
            ++i;
        } else if (c == u'\r') {
            const bool crlf = i + 1 < n && text[i + 1] == u'\n';
            if (crlf) endRecord();
            i += crlf ? 2 : 1;
        } else {
            qsizetype end = i + 1;
            while (end < n && !special(text[end]))
                ++end;
            field.add(text.mid(i, end - i));
            content = true;
            i = end;
        }
    }
    // Delivers a last record that has no line end; after a closing line feed it adds nothing.
    endRecord();
    return records;
}

} // namespace

QList<QStringList> csvParse(QStringView text) {
    return parse(text, nullptr);
}

QString RecentFields::make(QStringView text) {
    constexpr qsizetype kLongest = 128, kKept = 2048;
    // Long texts seldom repeat, and keeping them would hold much memory, so they bypass the store.
    if (text.size() > kLongest) return text.toString();
    if (const auto known = texts_.constFind(text); known != texts_.constEnd()) return *known;
    QString made = text.toString();
    if (order_.size() < kKept) {
        // The view points at the characters that made shares with the map's value, so it stays
        // valid as long as that entry exists.
        order_.append(QStringView(made));
    } else {
        // Once 2048 texts are held, the oldest makes room: the first replacement takes slot 0, the
        // next slot 1, and after the last slot it starts over. The entry is removed before its
        // slot is overwritten, since the slot holds the key.
        texts_.remove(order_[next_]);
        order_[next_] = QStringView(made);
        next_ = (next_ + 1) % kKept;
    }
    texts_.insert(QStringView(made), made);
    return made;
}

std::optional<QStringList> csvParseLine(QStringView line, RecentFields* recent) {
    QList<QStringList> records = parse(line, recent);
    if (records.isEmpty()) return std::nullopt;
    // Only the first record is returned, so a line feed in the argument would lose what follows
    // it.
    return std::move(records.first());
}

// Lines are cut before quotes are looked at, so a quoted field that spans lines is split here;
// such texts need csvParse.
QList<QStringList> csvParseLines(QStringView text) {
    QList<QStringList> records;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        if (end > start)
            if (std::optional<QStringList> record = csvParseLine(text.mid(start, end - start)))
                records.append(std::move(*record));
        start = end + 1;
    }
    return records;
}

} // namespace Cleanup
