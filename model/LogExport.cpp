/*
 * Puts together the text of the support log and picks the folder it is saved in. document joins
 * the report with the log tails and has the whole scrubbed; exportSummaries filters the engine's
 * log for it.
 */
#include "model/LogExport.h"

#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Privacy.h"
#include "platform/HomeFolder.h"

#include <QFileInfo>
#include <QStringList>

namespace LogExport {

Place place() {
    const std::optional<QString> desktop = platform::desktopFolder();
    if (desktop && QFileInfo(*desktop).isDir()) return {*desktop, true};
    return {platform::realHome(), false};
}

QString exportSummaries(const QString& runLogTail) {
    static const QStringList starts = {
        QStringLiteral("export:"), QStringLiteral("export categorii:"),
        QStringLiteral("export în pauză"), QStringLiteral("export oprit")};
    QStringList kept;
    for (const QString& line : runLogTail.split(u'\n')) {
        // After the line's stamp, when it has one.
        const QStringView text = line.size() >= 19 ? QStringView(line).mid(18) : QStringView(line);
        // The start is looked for behind the stamp, but the line is kept whole. Leaving the loop
        // at the first match keeps a line from being added twice.
        for (const QString& start : starts)
            if (text.startsWith(start)) {
                kept << line;
                break;
            }
    }
    // With 75 lines kept this skips 15; with 10, qMax turns -50 into 0 and all stay.
    return kept.mid(qMax<qsizetype>(0, kept.size() - 60)).join(u'\n');
}

QString document(const QString& report) {
    const QString appLog = Paths::appLog();
    const QStringList parts = {
        report,
        QString(),
        QStringLiteral("== Jurnal aplicație (dovane.log) =="),
        Log::tail(appLog + QStringLiteral(".1"), 300),
        Log::tail(appLog, 1500),
        QString(),
        QStringLiteral("== Urma motorului (debug-engine.log; doar în modul depanare) =="),
        Log::tail(Paths::debugEngineLog(), 3000),
        QString(),
        QStringLiteral("== Rezumate de export ale motorului =="),
        exportSummaries(Log::tail(Paths::log(), 400)),
    };
    // Scrubbed after joining, so the report is covered as well as the logs.
    return Privacy::scrub(parts.join(u'\n')) + u'\n';
}

} // namespace LogExport
