#include "base/RegularFile.h"
#include "foundation/Log.h"
#include "foundation/TableReading.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFiles.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <string>
#include <utility>

namespace Cleanup {
namespace {

// Beyond these a file or a record is damage, never a row.
constexpr int64_t kMaxManifestBytes = 8ll * 1024 * 1024 * 1024;
constexpr size_t kMaxManifestRecordBytes = 1024 * 1024;

// Cuts the file into records: a record ends with a line whose end lies outside quotes, so a
// quoted field may span lines. Every double quote opens or closes a quoted part (a doubled one
// inside quotes does both), so the parity of the quotes read tells where the end lies.
class ManifestRecords {
public:
    explicit ManifestRecords(const QString& path)
        : reader_(QFile::encodeName(path).toStdString(), kMaxManifestRecordBytes,
                  kMaxManifestBytes) {}

    RegularFile::Contents::Status status() const { return reader_.status(); }
    qsizetype damaged() const { return damaged_; }

    // The next record's bytes, line ends inside it kept; false at the end of the file.
    bool next(std::string& record) {
        record.clear();
        bool open = false;
        for (std::string_view line; reader_.next(line);) {
            if (reader_.overlong() != overlong_) {
                // A line too long to hold was skipped whole: so is the record it was part of.
                damaged_ += reader_.overlong() - overlong_ + (record.empty() ? 0 : 1);
                overlong_ = reader_.overlong();
                record.clear();
                open = false;
            }
            if (record.size() + line.size() >= kMaxManifestRecordBytes) {
                // A quote left open runs on line after line: what it gathered is dropped, and
                // reading starts again after this line.
                ++damaged_;
                record.clear();
                open = false;
                continue;
            }
            open ^= std::count(line.begin(), line.end(), '"') % 2 == 1;
            record.append(line);
            if (!open) return true;
            record.push_back('\n');
        }
        return !record.empty(); // an unterminated quoted field runs to the end of the file
    }

    void countDamaged() { ++damaged_; }

private:
    RegularFile::LineReader reader_;
    int64_t overlong_ = 0;
    qsizetype damaged_ = 0;
};

} // namespace

bool forEachManifestRow(const QString& root, const std::function<void(ManifestRow&&)>& row) {
    ManifestRecords records(root + manifestFile);
    QString text;
    CsvRecord fields;
    bool header = true;
    for (std::string bytes; records.next(bytes);) {
        const QByteArrayView record(bytes.data(), qsizetype(bytes.size()));
        if (record.isEmpty() || record == "\r") continue; // a blank line is no record
        if (!record.isValidUtf8()) {
            if (!std::exchange(header, false)) records.countDamaged();
            continue;
        }
        if (text.size() < record.size()) text.resize(record.size());
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar* end = decode.appendToBuffer(text.data(), record);
        if (!csvParseLine(QStringView(text.constData(), end - text.constData()), fields)) continue;
        if (std::exchange(header, false) || fields.size() < 3) continue;
        row({fields[0].toString(), Tables::readDigits(fields[1]).value_or(-1), fields[2].toString(),
             fields.size() > 3 ? fields[3].toString() : QString()});
    }
    if (records.damaged() > 0)
        Log::i(QStringLiteral("MANIFEST.csv: ") + QString::number(records.damaged()) +
               QStringLiteral(" rânduri deteriorate au fost sărite în ") + root);
    return records.status() == RegularFile::Contents::Status::ok;
}

std::optional<QList<ManifestRow>> readManifest(const QString& root) {
    QList<ManifestRow> rows;
    if (!forEachManifestRow(root, [&](ManifestRow&& row) { rows.append(std::move(row)); }))
        return std::nullopt;
    return rows;
}

} // namespace Cleanup
