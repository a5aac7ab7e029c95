/*
 * Reads and appends the files that hold one CSV record per line. Reading streams through a bounded
 * line reader and reuses one text buffer and one record; appending builds all lines first and
 * passes them to a single durable append.
 */
#include "freespace/CleanupLines.h"

#include "base/RegularFile.h"
#include "freespace/CleanupCsv.h"
#include "freespace/DurableAppend.h"

#include <QFile>
#include <QStringDecoder>

namespace Cleanup {
namespace {

// Beyond these a file or a line is damage, never a record.
constexpr int64_t kMaxFileBytes = 8ll * 1024 * 1024 * 1024;
constexpr size_t kMaxLineBytes = 1024 * 1024;

} // namespace

bool forEachRecord(const QString& path, const std::function<void(const CsvRecord&)>& record,
                   qint64 from) {
    // One buffer for every line's text and one record for its fields: a file of any length
    // costs no allocation per line.
    QString text;
    CsvRecord fields;
    RegularFile::LineReader reader(QFile::encodeName(path).toStdString(), kMaxLineBytes,
                                   kMaxFileBytes);
    // An offset that cannot be reached counts as a failed read, not as an empty tail.
    if (from > 0 && !reader.skip(from)) return false;
    for (std::string_view bytes; reader.next(bytes);) {
        const QByteArrayView line(bytes.data(), qsizetype(bytes.size()));
        if (line.isEmpty() || !line.isValidUtf8()) continue;
        // The buffer only grows, and a line's byte count is always room enough: "é" takes two
        // bytes but one UTF-16 unit.
        if (text.size() < line.size()) text.resize(line.size());
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar* end = decode.appendToBuffer(text.data(), line);
        // The view ends at `end`, as the buffer may still hold the tail of a longer line.
        if (csvParseLine(QStringView(text.constData(), end - text.constData()), fields))
            record(fields);
    }
    // Known only after the loop, so records may have been handed out before a false; callers must
    // then discard what they gathered.
    return reader.status() == RegularFile::Contents::Status::ok;
}

bool forEachRecord(const QString& path, const std::function<void(const QStringList&)>& record,
                   qint64 from) {
    return forEachRecord(
        path, [&](const CsvRecord& fields) { record(fields.toList()); }, from);
}

qsizetype countLines(const QString& path, qint64 from) {
    RegularFile::LineReader reader(QFile::encodeName(path).toStdString(), kMaxLineBytes,
                                   kMaxFileBytes);
    if (from > 0 && !reader.skip(from)) return 0;
    qsizetype n = 0;
    for (std::string_view line; reader.next(line);)
        ++n;
    return n;
}

bool appendRecords(const QString& path, const QByteArray& header,
                   const QList<QStringList>& records) {
    QByteArray lines;
    for (const QStringList& fields : records) {
        for (const QString& field : fields)
            if (field.contains(u'\n')) return false;
        lines += csvLine(fields).toUtf8() + '\n';
    }
    // Reached with no records too, so the header and the sync still happen.
    return durableAppend(path, header, lines);
}

} // namespace Cleanup
