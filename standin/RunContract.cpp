/*
 * Takes and gives up run.lock around one engine run. acquire() looks for a live holder under the
 * file lock and then writes this engine's own line; release() takes the same lock and removes the
 * file if the line is still its own. Runs of the shared mode also hold a flock through checksFd_,
 * which keeps other modes out even after the check that wrote run.lock has ended.
 */
#include "standin/RunContract.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "platform/ProcessTable.h"
#include "platform/SignalSender.h"
#include "standin/quick/QuickFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <unistd.h>

namespace {

QString ownPid() {
    return QString::number(QCoreApplication::applicationPid());
}

// The mode of an engine other than this one that still runs under the pid run.lock names.
std::optional<QString> liveHolder() {
    const auto text = Tables::readUtf8(Paths::runLock());
    if (!text) return std::nullopt;
    const QStringList fields = text->trimmed().split(u'\t');
    const qint64 pid = Tables::readInt(fields.value(0).trimmed());
    // This process's own pid can stand in a stale file when the system has used the number again,
    // so it does not count as another holder.
    if (pid <= 1 || pid == QCoreApplication::applicationPid() || !platform::processExists(pid))
        return std::nullopt;
    const auto command =
        platform::processTable().ps({QStringLiteral("-o"), QStringLiteral("command="),
                                     QStringLiteral("-p"), QString::number(pid)});
    // A live pid is not enough, since it may have passed to an unrelated program; its command must
    // match too.
    if (!command || !command->contains("osascript")) return std::nullopt;
    return fields.value(1);
}

std::string checksLockPath() {
    return QFile::encodeName(QFileInfo(Paths::runLock()).path() + u'/' +
                             QLatin1String(QuickFiles::kChecksLock))
        .toStdString();
}

QByteArray lockLine(const QString& mode) {
    const QString parent = qEnvironmentVariable("DOVANE_PARENT");
    // "812|Mon|x" gives the pid "812" and the start "Mon|x"; without a bar the start is empty.
    const QString parentPid = parent.section(u'|', 0, 0);
    const QString parentStart = parent.section(u'|', 1);
    const QStringList fields{ownPid(), Tables::cleanField(mode), Tables::cleanField(parentPid),
                             Tables::cleanField(parentStart)};
    return fields.join(u'\t').toUtf8() + '\n';
}

} // namespace

void RunContract::setUpSignals(bool ignoreSigterm) {
    std::signal(SIGTERM, ignoreSigterm ? SIG_IGN : SIG_DFL);
}

bool RunContract::acquire(const QString& mode) {
    Paths::ensure();
    FileLock lock(Paths::runLock());
    const std::optional<QString> holder = liveHolder();
    if (mode == QLatin1String(QuickFiles::kSharedMode)) {
        if (holder && *holder != QLatin1String(QuickFiles::kSharedMode)) return false;
        checksFd_ = QuickFiles::shareChecks(checksLockPath());
        if (checksFd_ < 0) return false;
        if (holder) return true; // beside another check: its run.lock stands for both
    } else if (holder || QuickFiles::checksAtWork(checksLockPath())) {
        return false;
    }
    // It names a running engine: once the machine stopped, there is none to name.
    held_ = Files::writeAtomic(Paths::runLock(), lockLine(mode), Files::Lasting::whileRunning);
    return true;
}

void RunContract::release() {
    if (held_) {
        // Cleared first, so the destructor's call after an explicit release() does nothing more.
        held_ = false;
        FileLock lock(Paths::runLock());
        const auto text = Tables::readUtf8(Paths::runLock());
        // The tab keeps pid 81 from matching a line that starts with 812.
        if (text && text->startsWith(ownPid() + u'\t')) QFile::remove(Paths::runLock());
    }
    if (checksFd_ >= 0) ::close(checksFd_);
    checksFd_ = -1;
}
