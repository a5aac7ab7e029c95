/*
 * Builds the paths of the installed tree on one prefix. Each lookup goes through installPrefix,
 * which prefers the override and otherwise derives the prefix from the running executable.
 */
#include "platform/Install.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace platform {
namespace {

QMutex prefixMutex;
QString prefixOverride;

QString prefixFromExecutable() {
    // The executable lies in PREFIX/bin or PREFIX/libexec/dovane.
    QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    QDir dir = exe.absoluteDir();
    // "/opt/x/libexec/dovane/osascript" needs two steps up to reach "/opt/x", while
    // "/opt/x/bin/dovane" needs only one.
    if (dir.dirName() == QLatin1String("dovane")) dir.cdUp();
    dir.cdUp();
    return dir.absolutePath();
}

} // namespace

QString installPrefix() {
    QMutexLocker lock(&prefixMutex);
    if (!prefixOverride.isEmpty()) return prefixOverride;
    // Worked out once, on the first call without an override; setting an empty override later
    // brings this value back.
    static const QString fromExe = prefixFromExecutable();
    return fromExe;
}

void setInstallPrefix(const QString& prefix) {
    QMutexLocker lock(&prefixMutex);
    prefixOverride = prefix;
}

QString engineExecutable() {
    return installPrefix() + QStringLiteral("/libexec/dovane/osascript");
}

QString shareDir() {
    return installPrefix() + QStringLiteral("/share/dovane/");
}

QString engineScript() {
    const QString path = shareDir() + QStringLiteral("engine.applescript");
    return QFileInfo(path).isFile() ? path : QString();
}

QString programExecutable() {
    return installPrefix() + QStringLiteral("/bin/dovane");
}

} // namespace platform
