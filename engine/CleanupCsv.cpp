#include "engine/CleanupCsv.h"

namespace Cleanup {

QList<QStringList> csvParse(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool content = false;
    const qsizetype n = text.size();
    const auto endRecord = [&] {
        record.append(field);
        records.append(record);
        record.clear();
        field.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
                continue;
            }
            if (i + 1 < n && text[i + 1] == u'"') {
                field += u'"';
                ++i;
                continue;
            }
            quoted = false;
            continue; // the next character is read with the quote closed
        }
        if (c == u'"') {
            quoted = true;
            content = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
            content = true;
        } else if (c == u'\n' || (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')) {
            if (c == u'\r') ++i;
            if (content || !field.isEmpty()) endRecord();
            record.clear();
            field.clear();
            content = false;
        } else if (c != u'\r') {
            field += c;
            content = true;
        }
    }
    if (content || !field.isEmpty()) endRecord();
    return records;
}

QList<QStringList> csvParseLines(const QString& text) {
    QList<QStringList> records;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringList> parsed = csvParse(line);
        if (!parsed.isEmpty()) records.append(parsed.first());
    }
    return records;
}

} // namespace Cleanup
