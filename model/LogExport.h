#pragma once
#include <QString>

// The log file a user hands to support: a diagnostics report, then the tails of the
// application log, the engine's debug trace and the engine's export summaries, scrubbed.
namespace LogExport {

// Where the file goes: the desktop folder the system names when it is a folder, else the home
// folder.
struct Place {
    QString folder;
    bool desktop = false;
};
// Asks the system for its desktop folder: call it off the main thread.
Place place();

// The engine's export summary lines among `runLogTail`, the last 60 of them.
QString exportSummaries(const QString& runLogTail);
// The whole file's text after `report`, ending with a line feed. Reads the logs: call it off
// the main thread.
QString document(const QString& report);

} // namespace LogExport
