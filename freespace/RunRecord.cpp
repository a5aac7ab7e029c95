#include "freespace/RunRecord.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Tables.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/DurableAppend.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Cleanup::RunRecord {
namespace {

const QString historyWord = QStringLiteral("history");

// A root and a number make a line; a line far longer than a path is damage.
constexpr size_t kMaxLine = 64 * 1024;

// A line of the record: a root ending with "/" and its ledger's size, or the history mark with
// the history's size and whether the run was stopped ("1" or "0").
struct Line {
    QString root;
    qint64 at = 0;
    std::optional<bool> stopped; // only for the mark
};

std::optional<Line> parse(std::string_view bytes) {
    const QStringList f = QString::fromUtf8(Files::bytesOf(bytes)).split(u'\t');
    Line line;
    bool number = false;
    line.at = f.value(1).toLongLong(&number);
    if (!number || line.at < 0) return std::nullopt;
    if (f[0] == historyWord) {
        if (f.size() != 3 || (f[2] != u"0" && f[2] != u"1")) return std::nullopt;
        line.stopped = f[2] == u"1";
        return line;
    }
    if (f.size() != 2 || !f[0].endsWith(u'/')) return std::nullopt;
    line.root = f[0];
    return line;
}

QByteArray rootLines(const QList<Root>& roots) {
    QByteArray lines;
    for (const Root& r : roots)
        lines += (r.root + u'\t' + QString::number(r.from) + u'\n').toUtf8();
    return lines;
}

} // namespace

QString path() {
    return Paths::support() + QStringLiteral("cleanup-run.tsv");
}

std::optional<QList<Root>> begin(const QStringList& roots) {
    QList<Root> record;
    for (const QString& root : roots) {
        if (!Tables::isClean(root)) return std::nullopt;
        record.append({root, ledgerSize(root)});
    }
    if (!Files::writeAtomic(path(), rootLines(record))) return std::nullopt;
    return record;
}

bool markHistory(const QList<Root>& roots, qint64 historySize, bool stopped) {
    const QString mark =
        historyWord + u'\t' + QString::number(historySize) + u'\t' + (stopped ? u'1' : u'0');
    return Files::writeAtomic(path(), rootLines(roots) + (mark + u'\n').toUtf8());
}

bool end() {
    if (!QFile::exists(path())) return true;
    return QFile::remove(path()) && syncFolderOf(path());
}

std::optional<Left> left(const QSet<QString>& known) {
    const auto reader = Files::lines(path(), kMaxLine);
    if (reader->status() == RegularFile::Contents::Status::missing) return std::nullopt;
    Left out;
    QSet<QString> taken;
    qint64 leftOut = 0;
    std::string_view bytes;
    while (reader->next(bytes)) {
        const std::optional<Line> line = parse(bytes);
        if (!line) {
            out.whole = false;
        } else if (line->stopped.has_value()) {
            out.historyFrom = line->at;
            out.stopped = *line->stopped;
        } else if (known.contains(line->root) && !taken.contains(line->root)) {
            taken.insert(line->root);
            // A ledger only grows: one shorter than the run saw is not the one it worked on.
            if (line->at > ledgerSize(line->root) && QFileInfo::exists(line->root))
                out.whole = false;
            else
                out.roots.append({line->root, line->at});
        } else {
            ++leftOut; // a row for an export not known, or one already read
        }
    }
    // Not a regular file, a read error, a cut last line or one past the cap: the record is not
    // what a run wrote.
    if (reader->status() != RegularFile::Contents::Status::ok || reader->torn() ||
        reader->overlong() > 0)
        out.whole = false;
    if (leftOut > 0)
        Log::i(QStringLiteral("Evidența rulării de eliberare: ") + QString::number(leftOut) +
               QStringLiteral(" rânduri lăsate deoparte (export necunoscut sau repetat)"));
    return out;
}

std::optional<QString> setAside() {
    const QString aside = Files::moveAside(path(), QStringLiteral("unread"));
    if (aside.isEmpty()) return std::nullopt;
    if (!syncFolderOf(path()))
        Log::i(QStringLiteral("Mutarea evidenței rulării nu a putut fi sincronizată: ") + aside);
    return aside;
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
