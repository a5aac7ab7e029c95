#include "foundation/ErrorLog.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Privacy.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

#include <algorithm>

namespace ErrorLog {
namespace {

constexpr int kMaxRecords = 100;

// A file that is missing or not UTF-8 counts as empty; nothing when it cannot be read.
std::optional<QStringList> readRecords() {
    const Files::Contents file = Files::readStored(Paths::codes());
    if (file.status == Files::Contents::Status::unreadable) return std::nullopt;
    const QString text = Tables::strictUtf8(file.bytes).value_or(QString());
    return text.split(u'\n', Qt::SkipEmptyParts);
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isCode(const QString& s) {
    return s.size() == 6 && s.startsWith(u"DV-") &&
           std::all_of(s.begin() + 3, s.end(), isAsciiDigit);
}

bool isStamp(const QString& s) {
    return s.size() == 16 && std::all_of(s.begin(), s.end(), [](QChar c) {
               return isAsciiDigit(c) || c == u'-' || c == u':' || c == u' ';
           });
}

} // namespace

bool note(const QString& code, const QString& detail) {
    Paths::ensure();
    const QString ts = History::stamp();
    QStringList fields{ts, Tables::cleanField(code)};
    if (const QString token = Privacy::token(detail); !token.isEmpty()) fields << token;

    // The engine and the headless run note codes too: read, add and rewrite under one lock.
    FileLock lock(Paths::codes());
    std::optional<QStringList> read = readRecords();
    if (!read) return false;
    QStringList& records = *read;
    if (!records.isEmpty()) {
        const QStringList last = records.last().split(u'\t');
        if (last.size() >= 2 && last[0] == ts && last[1] == fields[1]) return true;
    }
    records.append(fields.join(u'\t'));
    if (records.size() > kMaxRecords) records.remove(0, records.size() - kMaxRecords);
    // A writer killed mid-write left its temporary file; under the lock none is writing now.
    // Without the lock another writer's file may be in the making.
    if (lock.held()) Files::removeTemporaries(Paths::codes());
    return Files::writeAtomic(Paths::codes(), (records.join(u'\n') + u'\n').toUtf8());
}

QList<Entry> recent(int limit) {
    QList<Entry> kept;
    for (const QString& line : readRecords().value_or(QStringList())) {
        const std::optional<QStringList> row = Tables::splitRow(line);
        if (!row) continue;
        const QStringList& f = *row;
        if (f.size() < 2 || !isCode(f[1]) || !isStamp(f[0])) continue;
        kept.append({f[0], f[1], f.size() == 2 ? QString() : Privacy::token(f[2])});
    }
    const qsizetype n = std::min<qsizetype>(std::max(limit, 0), kept.size());
    QList<Entry> out(kept.end() - n, kept.end());
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace ErrorLog
