#pragma once
#include <QString>

#include <optional>

// dovane.log: one line per event, "yyyy-MM-dd HH:mm:ss  app  L  message", written whole and in
// order from any thread. Every call returns once its line is in the file (or the write failed).
namespace Log {

// `level` is "I" or "D". Line feeds in the message become spaces.
void write(const QString& level, const QString& message);
void i(const QString& message);
// Written only while debug mode is on.
void d(const QString& message);

// The last `lines` non-empty lines of a text file, joined by line feeds; "" when unreadable.
// Only the file's last kTailBytes are read, however large it grew.
QString tail(const QString& path, int lines);

// How much of a log's end tail() and tailText() read: thousands of lines, never the whole of a
// log that grew without bounds.
inline constexpr qint64 kTailBytes = 8 * 1024 * 1024;

// The text of the whole lines in the last `maxBytes` of a file (all of it when it is smaller),
// as UTF-8; none when it is missing, unreadable, not a regular file or not valid UTF-8.
std::optional<QString> tailText(const QString& path, qint64 maxBytes = kTailBytes);

// The start line of a graphical run, after reporting an unclean end of the previous one.
void sessionStart();
// The end line; removes the marker that sessionStart() left.
void sessionEnd();

} // namespace Log
