/*
 * Brackets a graphical run with a marker file and two log lines. sessionStart() writes the marker
 * and sessionEnd() removes it, so a marker found at the next start means the earlier run never
 * reached its end. That case is logged, with what the run left behind, before the new start line.
 */
#include "foundation/AppInfo.h"
#include "foundation/DebugMode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/TableReading.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Log {
namespace {

// Temporary export copies left in staging; hidden entries and our backup tag are not copies.
qsizetype stagingCopies() {
    const QString tag = QFileInfo(Paths::stagingTag()).fileName();
    qsizetype n = 0;
    const QStringList names =
        QDir(Paths::staging())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (!name.startsWith(u'.') && name != tag) ++n;
    return n;
}

void reportUncleanEnd() {
    // The marker holds the start time of the run that wrote it; "?" stands in when it cannot be
    // read.
    const auto flag = Tables::readUtf8(Paths::runningFlag(), Tables::kMaxNoteBytes);
    const QString started = flag ? flag->trimmed() : QStringLiteral("?");
    QString suffix;
    if (!State::get(QStringLiteral("pausedExport")).isEmpty())
        suffix += QStringLiteral(" · export în pauză salvat");
    if (const qsizetype copies = stagingCopies(); copies > 0)
        suffix += QStringLiteral(" · %1 copii temporare în staging").arg(copies);
    i(QStringLiteral("ULTIMA RULARE NU S-A ÎNCHIS CURAT (pornită ") + started + u')' + suffix);
    ErrorLog::note(QStringLiteral("DV-190"), QStringLiteral("crash"));
}

} // namespace

void sessionStart() {
    const QString build = AppInfo::build();
    // Must come before the marker is rewritten below, which replaces the earlier run's start time
    // with this one's.
    if (QFileInfo::exists(Paths::runningFlag())) reportUncleanEnd();
    Paths::ensure();
    // Stored in UTC, unlike the log's own line stamps, which use the clock's time unconverted.
    Files::writeAtomic(Paths::runningFlag(),
                       platform::clock().now().toUTC().toString(Qt::ISODate).toUtf8());
    // Asked before the line is built, so an expiry line comes first.
    const QString debug = DebugMode::on() ? QStringLiteral(" · mod depanare") : QString();
    const platform::SystemInfo& system = platform::systemInfo();
    i(QStringLiteral("pornire Dovane ") + AppInfo::version + QStringLiteral(" (build ") + build +
      QStringLiteral(") · ") + system.name() + u' ' + system.version() + debug);
}

void sessionEnd() {
    // From here on the next start counts this run as cleanly ended, even if the line below is not
    // written.
    QFile::remove(Paths::runningFlag());
    i(QStringLiteral("închidere curată"));
}

} // namespace Log
