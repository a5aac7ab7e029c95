#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// Facts about a process: start time and command line from ps, existence from signal 0.
namespace ProcLife {

// ps's trimmed output for these arguments; none when ps fails, prints nothing or prints
// text that is not UTF-8.
std::optional<QString> ps(const QStringList& arguments);

// The start time ("lstart"), white space collapsed.
std::optional<QString> start(qint32 pid);

// The full command line.
std::optional<QString> command(qint32 pid);

// Splits at spaces, TABs and line feeds and joins the non-empty pieces with one space.
QString norm(const QString& text);

// The process exists (signal 0 succeeds or is refused for lack of permission) and has not
// exited awaiting its reaping; false below 1.
bool alive(qint32 pid);

} // namespace ProcLife
