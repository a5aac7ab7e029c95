#include "freespace/CleanupCsv.h"

#include "export/Exporter.h"

#include <utility>

namespace Cleanup {

QString csvLine(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted.append(Exporter::csvEscape(field));
    return quoted.join(u',');
}

QStringList CsvRecord::toList() const {
    QStringList out;
    out.reserve(fields_.size());
    for (const QStringView field : fields_)
        out.append(field.toString());
    return out;
}

// Splits a text into records, each handed over in a reused CsvRecord.
class CsvParser {
public:
    // Calls `onRecord(record)` for each record in order. `record` is emptied lazily, when the
    // next record gets its first field, so after the call it still holds the last record.
    template <class OnRecord>
    static void parse(QStringView text, CsvRecord& record, const OnRecord& onRecord) {
        Field field;
        bool quoted = false, content = false, open = false;
        const qsizetype n = text.size();
        auto endField = [&] {
            if (!std::exchange(open, true)) {
                record.fields_.clear();
                record.made_.clear();
            }
            if (field.pieces > 1) {
                record.made_.append(std::move(field.text));
                record.fields_.append(record.made_.constLast());
            } else {
                record.fields_.append(field.run);
            }
            field = Field();
        };
        auto endRecord = [&] {
            if (content) {
                endField();
                onRecord(record);
            }
            field = Field();
            content = open = false;
        };
        qsizetype i = 0;
        while (i < n) {
            if (quoted) {
                // Everything up to the next quote belongs to the field, line ends included.
                const qsizetype q = text.indexOf(u'"', i);
                if (q < 0) {
                    field.add(text.sliced(i));
                    break;
                }
                field.add(text.sliced(i, q - i));
                if (q + 1 < n && text[q + 1] == u'"') {
                    field.add(text.sliced(q, 1));
                    i = q + 2;
                } else {
                    quoted = false;
                    i = q + 1;
                }
                continue;
            }
            const QChar c = text[i];
            if (c == u'"') {
                quoted = content = true;
                ++i;
            } else if (c == u',') {
                endField();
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
                field.add(text.sliced(i, end - i));
                content = true;
                i = end;
            }
        }
        endRecord();
    }

private:
    // One field, put together from the pieces of text it is made of: seen in place while it is
    // one piece, the usual case.
    struct Field {
        QStringView run;
        QString text;
        int pieces = 0;
        void add(QStringView piece) {
            if (pieces++ == 0) {
                run = piece;
                return;
            }
            if (pieces == 2) text = run.toString();
            text.append(piece);
        }
    };

    static bool special(QChar c) { return c == u'"' || c == u',' || c == u'\n' || c == u'\r'; }
};

QList<QStringList> csvParse(QStringView text) {
    QList<QStringList> records;
    csvForEachRecord(text, [&](const CsvRecord& r) { records.append(r.toList()); });
    return records;
}

void csvForEachRecord(QStringView text, const std::function<void(const CsvRecord&)>& record) {
    CsvRecord fields;
    CsvParser::parse(text, fields, record);
}

bool csvParseLine(QStringView line, CsvRecord& record) {
    bool found = false;
    CsvParser::parse(line, record, [&](const CsvRecord&) { found = true; });
    return found;
}

std::optional<QStringList> csvParseLine(QStringView line) {
    CsvRecord record;
    if (!csvParseLine(line, record)) return std::nullopt;
    return record.toList();
}

QList<QStringList> csvParseLines(QStringView text) {
    QList<QStringList> records;
    CsvRecord record;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        if (end > start && csvParseLine(text.sliced(start, end - start), record))
            records.append(record.toList());
        start = end + 1;
    }
    return records;
}

} // namespace Cleanup
