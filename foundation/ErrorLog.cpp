#include "foundation/ErrorLog.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Privacy.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

#include <algorithm>
#include <functional>

namespace ErrorLog {
namespace {

constexpr int kMaxRecords = 100;
// A record is a stamp, a code and a short token; a longer line is damage.
constexpr size_t kMaxLine = 4096;

// The last `keep` non-empty lines, or of those `wanted` takes when given, oldest first: read line
// by line, so a huge file costs no more than they do. A file that is missing or not UTF-8 counts
// as empty; nothing when it cannot be read.
std::optional<QStringList> readRecords(qsizetype keep,
                                       const std::function<bool(const QString&)>& wanted = {}) {
    const auto reader = Files::lines(Paths::codes(), kMaxLine);
    QStringList records;
    for (std::string_view line; reader->next(line);) {
        const std::optional<QString> text = Tables::strictUtf8(Files::bytesOf(line));
        if (!text) return QStringList();
        if (text->isEmpty() || (wanted && !wanted(*text))) continue;
        if (records.size() == keep) records.removeFirst();
        records.append(*text);
    }
    if (reader->status() == RegularFile::Contents::Status::unreadable) return std::nullopt;
    return records;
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

// A line recent() shows: a stamp and a code, and a detail kept only as a plain token.
bool isEntry(const QString& line) {
    const std::optional<QStringList> row = Tables::splitRow(line);
    return row && row->size() >= 2 && isCode(row->at(1)) && isStamp(row->at(0));
}

} // namespace

bool note(const QString& code, const QString& detail) {
    Paths::ensure();
    const QString ts = History::stamp();
    QStringList fields{ts, Tables::cleanField(code)};
    if (const QString token = Privacy::token(detail); !token.isEmpty()) fields << token;

    // The engine and the headless run note codes too: read, add and rewrite under one lock.
    FileLock lock(Paths::codes());
    std::optional<QStringList> read = readRecords(kMaxRecords);
    if (!read) return false;
    QStringList& records = *read;
    if (!records.isEmpty()) {
        const QStringList last = records.last().split(u'\t');
        if (last.size() >= 2 && last[0] == ts && last[1] == fields[1]) return true;
    }
    records.append(fields.join(u'\t'));
    if (records.size() > kMaxRecords) records.removeFirst();
    // A writer killed mid-write left its temporary file; under the lock none is writing now.
    // Without the lock another writer's file may be in the making.
    if (lock.held()) Files::removeTemporaries(Paths::codes());
    return Files::writeAtomic(Paths::codes(), (records.join(u'\n') + u'\n').toUtf8());
}

QList<Entry> recent(int limit) {
    QList<Entry> out;
    if (limit <= 0) return out;
    for (const QString& line : readRecords(limit, isEntry).value_or(QStringList())) {
        const QStringList f = line.split(u'\t');
        out.prepend({f[0], f[1], f.size() == 2 ? QString() : Privacy::token(f[2])});
    }
    return out;
}

} // namespace ErrorLog
