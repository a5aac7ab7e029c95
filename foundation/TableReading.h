#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The lenient reading rules shared by the TAB tables.
namespace Tables {

// Bytes as UTF-8 text, or nothing when they are not valid UTF-8 (never a lossy decode).
std::optional<QString> strictUtf8(const QByteArray& bytes);

// The largest files read whole; larger is damage, never a record, and reads as unreadable.
// A line or a few: a lock, a flag, a progress line, the summary of an answer.
constexpr qint64 kMaxNoteBytes = qint64(64) << 10;
// A table of a row per account, folder, year of a folder or category (some 200 bytes a folder:
// room for 20,000 folders), or the engine's answer to one batch of messages.
constexpr qint64 kMaxTableBytes = qint64(4) << 20;

// The whole file as text, or nothing when it is missing, unreadable, larger than `maxBytes` or
// not valid UTF-8. Records that grow with use are read line by line instead (Files::lines).
std::optional<QString> readUtf8(const QString& path, qint64 maxBytes = kMaxTableBytes);

// Splits at every line-break character (LF, CR, VT, FF, U+0085, U+2028, U+2029), keeping
// empty lines: a CR LF pair leaves an empty line between its two breaks.
QStringList splitLines(const QString& text);

// The longest field a row may hold; a longer one is damage or an attack, never a value.
constexpr qsizetype kMaxField = 4096;

// The TAB-separated fields of one line, or nothing when a field is longer than kMaxField: such
// a row is unusable, and skipping it keeps a huge value from reaching anything that copies it.
// The first such row is logged.
std::optional<QStringList> splitRow(const QString& line);

// A whole decimal number: an optional "+" or "-" and ASCII digits only, within 64 bits.
// Anything else, empty included, reads as 0.
qint64 readInt(QStringView text);
// The same rule, telling a number that does not read from zero.
std::optional<qint64> parseInt(QStringView text);

// A whole number of ASCII digits only, no sign, within 64 bits; nothing for anything else.
std::optional<qint64> readDigits(QStringView text);

} // namespace Tables
