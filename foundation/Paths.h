#pragma once
#include <QString>

// Every file location of the program, decided once from the base folder (BaseFolder::path:
// DOVANE_HOME when set and not empty, else the home folder).
namespace Paths {

const QString& base();
const QString& support();       // ends with "/"
const QString& staging();       // ends with "/"
const QString& legacyStaging(); // ends with "/"
const QString& stagingTag();    // the backup-exclusion tag ensureStaging() leaves in staging()
QString engine();               // the engine script, looked up at each use; empty when missing

const QString& config();
const QString& state();
const QString& log(); // the engine's run.log
const QString& inflight();
const QString& history();
const QString& scan();
const QString& runs();
const QString& progress();
const QString& spec();
const QString& yearsSpec();
const QString& yearsOut();
const QString& removeSpec();
const QString& removeOut();
const QString& simulate();
const QString& exports();
const QString& restoreReport();
const QString& accounts();
const QString& categories();
const QString& appLog();
const QString& debugEngineLog();
const QString& runningFlag();
const QString& codes();
const QString& runLock();
const QString& addedExports();
const QString& exportMoves();
const QString& cleanupConsent();
const QString& instanceLock(); // held by every instance of the program: one at a time

// Creates the support folder, then the staging folder in it. Failures are ignored.
void ensure();
// Creates the staging folder with mode 0700, and narrows it to 0700 when it existed wider.
void ensureStaging();

} // namespace Paths
