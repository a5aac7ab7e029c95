#include "engine/EngineOrphan.h"

#include "engine/ProcLife.h"
#include "engine/RunLock.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "platform/SignalSender.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <thread>

namespace EngineOrphan {
namespace {

bool exists(qint32 pid) {
    return pid > 1 && platform::processExists(pid);
}

// Up to `passes` pauses of 100 ms while the process still exists.
void waitForExit(qint32 pid, int passes, const Pause& pause) {
    for (int i = 0; i < passes; ++i) {
        if (!exists(pid)) return;
        pause(std::chrono::milliseconds(100));
    }
}

// The parent still runs when its pid exists and still has the start time the lock names; a pid
// that now belongs to another program has another start time.
bool parentAlive(qint32 parent, const QString& lockedStart) {
    if (!exists(parent)) return false;
    const auto start = ProcLife::start(parent);
    return start && *start == ProcLife::norm(lockedStart);
}

// Without a hint nothing can tell our engine from any other osascript process.
bool holdsHint(const std::optional<QString>& command, const QString& hint) {
    return command && !hint.isEmpty() && command->contains(hint);
}

void stop(qint32 pid, const QString& mode, const QString& hint, const Pause& pause) {
    const auto startedAt = ProcLife::start(pid);
    Log::i(QStringLiteral("motor orfan găsit (părintele nu mai rulează), mod=") + mode +
           QStringLiteral(": îl opresc"));
    platform::signalSender().send(pid, SIGTERM);
    waitForExit(pid, 50, pause);
    if (!exists(pid)) return;
    // The pid may have passed to another process meanwhile: kill only the same one.
    if (ProcLife::start(pid) != startedAt || !holdsHint(ProcLife::command(pid), hint)) return;
    platform::signalSender().send(pid, SIGKILL);
    waitForExit(pid, 20, pause);
}

void removeLockNaming(qint32 pid) {
    const auto text = Tables::readUtf8(Paths::runLock(), Tables::kMaxNoteBytes);
    if (text && text->startsWith(QString::number(pid) + u'\t')) QFile::remove(Paths::runLock());
}

} // namespace

QString defaultHint() {
    const QString script = Paths::engine();
    return script.isEmpty() ? QString() : QFileInfo(script).fileName();
}

QString reap(const QString& engineHint, const Pause& pause) {
    const auto fields = RunLock::fields(Paths::runLock());
    if (!fields) return QStringLiteral("none");
    const auto pid = RunLock::pid(fields->at(0));
    if (!pid || *pid <= 1) return QStringLiteral("unreadable");
    if (!exists(*pid)) return QStringLiteral("stale");
    if (fields->size() < 4) return QStringLiteral("unknown-lock");
    const auto parent = RunLock::pid(fields->at(2));
    if (!parent || *parent < 2 || fields->at(3).isEmpty()) return QStringLiteral("unknown-lock");
    if (parentAlive(*parent, fields->at(3))) return QStringLiteral("parent-alive");
    const auto command = ProcLife::command(*pid);
    if (!command || !command->contains(QLatin1String("osascript")) ||
        !holdsHint(command, engineHint))
        return QStringLiteral("not-ours");

    const Pause wait =
        pause ? pause : [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    stop(*pid, fields->at(1), engineHint, wait);
    removeLockNaming(*pid);
    if (exists(*pid)) {
        Log::i(QStringLiteral("motor orfan: NU s-a oprit"));
        return QStringLiteral("survived");
    }
    Log::i(QStringLiteral("motor orfan: oprit"));
    ErrorLog::note(ErrCode::orphanEngine);
    return QStringLiteral("killed");
}

} // namespace EngineOrphan
