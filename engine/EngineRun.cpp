/*
 * Combines the lock file, the process table and the journal to tell a running engine from an
 * interrupted run.
 */
#include "engine/EngineRun.h"

#include "engine/ProcLife.h"
#include "engine/RunLock.h"

#include <QFileInfo>

namespace EngineRun {

bool live(const QString& lockPath) {
    const auto fields = RunLock::fields(lockPath);
    if (!fields) return false;
    const auto pid = RunLock::pid(fields->at(0));
    if (!pid || *pid <= 1 || !ProcLife::alive(*pid)) return false;
    // A pid can be reused once its engine has ended, so the command line is checked too.
    const auto command = ProcLife::command(*pid);
    return command && command->contains(QLatin1String("osascript"));
}

bool interrupted(const QString& journal, const QString& lockPath) {
    return QFileInfo::exists(journal) && !live(lockPath);
}

} // namespace EngineRun
