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

bool forEachRecord(const QString& path, const std::function<void(const QStringList&)>& record,
                   qint64 from) {
    RecentFields recent;
    // One buffer for every line's text: a fresh one per line would leave the allocator to cut
    // the freed ones up for the fields that are kept, which slows large files down.
    QString text;
    RegularFile::LineReader reader(QFile::encodeName(path).toStdString(), kMaxLineBytes,
                                   kMaxFileBytes);
    if (from > 0 && !reader.skip(from)) return false;
    for (std::string_view bytes; reader.next(bytes);) {
        const QByteArrayView line(bytes.data(), qsizetype(bytes.size()));
        if (line.isEmpty() || !line.isValidUtf8()) continue;
        if (text.size() < line.size()) text.resize(line.size());
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar* end = decode.appendToBuffer(text.data(), line);
        std::optional<QStringList> fields =
            csvParseLine(QStringView(text.constData(), end - text.constData()), &recent);
        if (fields) record(*fields);
    }
    return reader.status() == RegularFile::Contents::Status::ok;
}

bool appendRecords(const QString& path, const QByteArray& header,
                   const QList<QStringList>& records) {
    QByteArray lines;
    for (const QStringList& fields : records) {
        for (const QString& field : fields)
            if (field.contains(u'\n')) return false;
        lines += csvLine(fields).toUtf8() + '\n';
    }
    return durableAppend(path, header, lines);
}

} // namespace Cleanup
