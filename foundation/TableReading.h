#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The lenient reading rules shared by the TAB tables.
namespace Tables {

// Bytes as UTF-8 text, or nothing when they are not valid UTF-8 (never a lossy decode).
std::optional<QString> strictUtf8(const QByteArray& bytes);

// The whole file as text, or nothing when it is missing, unreadable or not valid UTF-8.
std::optional<QString> readUtf8(const QString& path);

// Splits at every line-break character (LF, CR, VT, FF, U+0085, U+2028, U+2029), keeping
// empty lines: a CR LF pair leaves an empty line between its two breaks.
QStringList splitLines(const QString& text);

// A whole decimal number: an optional "+" or "-" and ASCII digits only, within 64 bits.
// Anything else, empty included, reads as 0.
qint64 readInt(QStringView text);
// The same rule, telling a number that does not read from zero.
std::optional<qint64> parseInt(QStringView text);

} // namespace Tables
