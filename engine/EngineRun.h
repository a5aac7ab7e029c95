#pragma once
#include "foundation/Paths.h"

#include <QString>

// Whether an engine runs now, judged by run.lock and the process table.
namespace EngineRun {

// True when run.lock names a process above pid 1 that exists and whose command line
// holds "osascript". False for anything that cannot be read.
bool live(const QString& lockPath = Paths::runLock());

// True when the labeling journal exists and no engine is live: the run was interrupted.
bool interrupted(const QString& journal = Paths::inflight(),
                 const QString& lockPath = Paths::runLock());

} // namespace EngineRun
