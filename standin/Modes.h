#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// The stand-in engine's modes: each mode word maps to a function that takes the arguments after
// the mode word, does the work and returns the answer text (first line "OK"... or "ERR" TAB
// reason [TAB detail]); main prints it, adding a final line feed when it lacks one. To add a mode,
// write its function in a file of its own (for example standin/ScanMode.cpp), declare it in a small
// header beside it, and replace the mode word's `notBuilt` entry in the table in Modes.cpp with it.
// A mode writes the files the program polls (progress.txt and the like) with Files::writeAtomic,
// calls faultStep() once per message it handles, and never installs a SIGTERM handler. run.lock,
// DOVANE_PARENT and the fault injection are handled around every mode by main.cpp, so a mode needs
// none of them.
namespace Modes {

using Mode = std::function<QString(const QStringList& arguments)>;

// The answer of `mode` to `arguments`: "ERR" TAB "other" for a mode that is not built yet and
// for a word that is no mode.
QString run(const QString& mode, const QStringList& arguments);

} // namespace Modes
