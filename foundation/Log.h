#pragma once
#include <QString>

// dovane.log: one line per event, "yyyy-MM-dd HH:mm:ss  app  L  message", written whole and in
// order from any thread. Every call returns once its line is in the file (or the write failed).
namespace Log {

// `level` is "I" or "D". Line feeds in the message become spaces.
void write(const QString& level, const QString& message);
void i(const QString& message);
// Written only while debug mode is on.
void d(const QString& message);

// The last `lines` non-empty lines of a text file, joined by line feeds; "" when unreadable.
QString tail(const QString& path, int lines);

// The start line of a graphical run, after reporting an unclean end of the previous one.
void sessionStart();
// The end line; removes the marker that sessionStart() left.
void sessionEnd();

} // namespace Log
