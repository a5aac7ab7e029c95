/*
 * Splits CSV text into records with a character scan that carries two flags, one for being inside
 * quotes and one for whether the line has held anything. The line-based reader runs the same scan
 * on each line separately, so an open quote cannot swallow the lines after it.
 */
#include "engine/CleanupCsv.h"

namespace Cleanup {

QList<QStringList> csvParse(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    // `content` tells a blank line from one with empty fields: a lone "" still gives a record of
    // one empty field.
    bool quoted = false, content = false;
    const qsizetype n = text.size();
    auto endField = [&] {
        record.append(field);
        field.clear();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR LF is one character, as a user sees it.
        const bool crlf = c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n');
        if (quoted) {
            if (c != QLatin1Char('"')) {
                field.append(c);
                if (crlf) field.append(text[++i]);
                continue;
            }
            // A doubled quote inside quotes stands for one: "a""b" reads as a"b.
            if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                field.append(QLatin1Char('"'));
                ++i;
                continue;
            }
            quoted = false;
            continue; // the next character is handled as unquoted
        }
        if (c == QLatin1Char('"')) {
            quoted = content = true;
        } else if (c == QLatin1Char(',')) {
            endField();
            content = true;
        } else if (c == QLatin1Char('\n') || crlf) {
            if (crlf) ++i;
            if (content || !field.isEmpty()) {
                endField();
                records.append(record);
            }
            record.clear();
            field.clear();
            content = false;
        } else if (c != QLatin1Char('\r')) {
            field.append(c);
            content = true;
        }
    }
    // The last line may lack a line end; an unclosed quote also ends here, keeping what was
    // gathered as its field.
    if (content || !field.isEmpty()) {
        endField();
        records.append(record);
    }
    return records;
}

QList<QStringList> csvParseLines(const QString& text) {
    QList<QStringList> records;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QList<QStringList> parsed = csvParse(line);
        if (!parsed.isEmpty()) records.append(parsed.first());
    }
    return records;
}

} // namespace Cleanup
