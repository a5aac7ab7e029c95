#include "standin/RunContract.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "platform/ProcessTable.h"
#include "platform/SignalSender.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

namespace {

QString ownPid() {
    return QString::number(QCoreApplication::applicationPid());
}

// An engine other than this one that still runs under the pid run.lock names.
bool heldByLiveEngine() {
    const auto text = Tables::readUtf8(Paths::runLock());
    if (!text) return false;
    const qint64 pid = Tables::readInt(text->trimmed().section(u'\t', 0, 0).trimmed());
    if (pid <= 1 || pid == QCoreApplication::applicationPid() || !platform::processExists(pid))
        return false;
    const auto command =
        platform::processTable().ps({QStringLiteral("-o"), QStringLiteral("command="),
                                     QStringLiteral("-p"), QString::number(pid)});
    return command && command->contains("osascript");
}

QByteArray lockLine(const QString& mode) {
    const QString parent = qEnvironmentVariable("DOVANE_PARENT");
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
    if (heldByLiveEngine()) return false;
    // It names a running engine: once the machine stopped, there is none to name.
    held_ = Files::writeAtomic(Paths::runLock(), lockLine(mode), Files::Lasting::whileRunning);
    return true;
}

void RunContract::release() {
    if (!held_) return;
    held_ = false;
    FileLock lock(Paths::runLock());
    const auto text = Tables::readUtf8(Paths::runLock());
    if (text && text->startsWith(ownPid() + u'\t')) QFile::remove(Paths::runLock());
}
