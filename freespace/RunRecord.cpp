#include "freespace/RunRecord.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/Tables.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/DurableAppend.h"

#include <QFile>
#include <QHash>

namespace Cleanup::RunRecord {
namespace {

QString path() {
    return Paths::support() + QStringLiteral("cleanup-run.tsv");
}

const QString historyWord = QStringLiteral("history");

} // namespace

bool begin(const QStringList& roots) {
    QByteArray lines;
    for (const QString& root : roots) {
        if (!Tables::isClean(root)) return false;
        lines += (root + u'\t' + QString::number(ledgerSize(root)) + u'\n').toUtf8();
    }
    return Files::writeAtomic(path(), lines);
}

bool markHistory(qint64 historySize) {
    const Files::Contents record = Files::readStored(path());
    if (record.status == Files::Contents::Status::missing) return true; // no run to mark
    if (record.status != Files::Contents::Status::ok) return false;
    return Files::writeAtomic(
        path(),
        record.bytes + (historyWord + u'\t' + QString::number(historySize) + u'\n').toUtf8());
}

bool end() {
    if (!QFile::exists(path())) return true;
    return QFile::remove(path()) && syncFolderOf(path());
}

std::optional<Left> left() {
    const auto reader = Files::lines(path());
    if (reader->status() != RegularFile::Contents::Status::ok) return std::nullopt;
    Left out;
    std::string_view line;
    while (reader->next(line)) {
        const QStringList fields = QString::fromUtf8(Files::bytesOf(line)).split(u'\t');
        bool number = false;
        const qint64 at = fields.value(1).toLongLong(&number);
        if (fields.size() != 2 || !number || at < 0) continue;
        if (fields[0] == historyWord)
            out.historyFrom = at;
        else if (fields[0].endsWith(u'/'))
            out.roots.append({fields[0], at});
    }
    return out;
}

Counts countsSince(const Root& root) {
    QHash<QString, Status> last; // mail-client id -> its last final row since the run began
    for (const LedgerRow& row : readLedger(root.root, root.from))
        if (row.status == Status::deleted || row.status == Status::failed)
            last.insert(nfc(row.meta.outlookID), row.status);
    Counts counts;
    for (const Status status : std::as_const(last))
        ++(status == Status::deleted ? counts.deleted : counts.failed);
    return counts;
}

} // namespace Cleanup::RunRecord
