#include "foundation/Config.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"

namespace {

// A rule per labeled folder, and some for years: far more than any mailbox has folders.
constexpr qsizetype kMaxRows = 50'000;

bool isKind(const QString& field) {
    return field == u"F" || field == u"S" || field == u"D" || field == u"Y";
}

} // namespace

QString ConfigRow::key() const {
    return kind + u'|' + acc + u'|' + fid;
}

QString ConfigRow::line() const {
    // The table has no escaping: a TAB or a line break in a value would split the row.
    const QStringList fields{Tables::cleanField(kind),
                             Tables::cleanField(fid),
                             Tables::cleanField(acc),
                             Tables::cleanField(label),
                             Tables::cleanField(value),
                             pending ? QStringLiteral("1") : QStringLiteral("0"),
                             QString::number(count),
                             Tables::cleanField(applied),
                             enabled ? QStringLiteral("1") : QStringLiteral("0")};
    return fields.join(u'\t');
}

namespace Config {

std::optional<QList<ConfigRow>> load(const QString& path) {
    QList<ConfigRow> rows;
    // Line by line: a line too long to be a row is skipped without being held, and a table of
    // more rows than any holds is unreadable rather than held.
    const auto reader = Files::lines(path);
    for (std::string_view bytes; reader->next(bytes);) {
        const std::optional<QString> text = Tables::strictUtf8(Files::bytesOf(bytes));
        if (!text) return std::nullopt;
        for (const QString& line : Tables::splitLines(*text)) {
            const std::optional<QStringList> row = Tables::splitRow(line);
            if (!row) continue;
            const QStringList& f = *row;
            if (f.size() < 5 || !isKind(f[0])) continue;
            rows.append({.kind = f[0],
                         .fid = f[1],
                         .acc = f[2],
                         .label = f[3],
                         .value = f[4],
                         .pending = f.value(5) == u"1",
                         .count = Tables::readDigits(f.value(6)).value_or(0),
                         .applied = f.value(7),
                         .enabled = f.value(8) != u"0"});
        }
        if (rows.size() > kMaxRows) return std::nullopt;
    }
    if (reader->status() == RegularFile::Contents::Status::unreadable) return std::nullopt;
    return rows;
}

QList<ConfigRow> read(const QString& path) {
    return load(path).value_or(QList<ConfigRow>{});
}

bool write(const QList<ConfigRow>& rows) {
    Paths::ensure();
    QStringList lines;
    for (const ConfigRow& row : rows)
        lines.append(row.line());
    return Files::writeAtomic(Paths::config(), (lines.join(u'\n') + u'\n').toUtf8());
}

} // namespace Config
