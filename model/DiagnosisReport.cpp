/*
 * Turns a snapshot of facts into the Romanian report text. build() sets the order of the lines and
 * takes most values from Facts, but reads the recent error codes and the run log itself.
 * addSystem() has to run before it, or the first two lines print without build, system and
 * machine. Helpers that return an empty string make build() leave out their line or section.
 * Scrubbing happens once, on the joined text.
 */
#include "model/DiagnosisReport.h"

#include "foundation/AppInfo.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Privacy.h"
#include "foundation/TableReading.h"
#include "platform/SystemInfo.h"

#include <QMap>

#include <QStringList>
#include <QSysInfo>
#include <algorithm>

namespace DiagnosisReport {

namespace {

// The switch has no default: unknown leaves it by break, and the return below also serves a value
// outside the enum.
QString accessText(AutomationAccess access) {
    switch (access) {
    case AutomationAccess::allowed:
        return QStringLiteral("acces permis");
    case AutomationAccess::denied:
        return QStringLiteral("acces REFUZAT de sistem");
    case AutomationAccess::notAsked:
        return QStringLiteral("acces încă nesolicitat");
    case AutomationAccess::outlookClosed:
        return QStringLiteral("neverificat (Outlook închis)");
    case AutomationAccess::unknown:
        break;
    }
    return QStringLiteral("acces necunoscut");
}

// The skip reason outranks the open flag: with "new-outlook" the line says New Outlook even when
// outlookOpen is true.
QString outlookLine(const Facts& f) {
    const QString state = f.skipReason == QLatin1String("new-outlook")
                              ? QStringLiteral("New Outlook (nu poate fi controlat)")
                          : f.outlookOpen ? QStringLiteral("deschis")
                                          : QStringLiteral("închis");
    // The simulated mail client has no version of its own to report.
    return QStringLiteral("Outlook negăsit · ") + state + QStringLiteral(" · ") +
           accessText(f.automation);
}

// Each entry reads "code/detail (stamp)", or "code (stamp)" when the detail is empty. The order is
// the one ErrorLog::recent() gives.
QString codesLine() {
    QStringList parts;
    for (const ErrorLog::Entry& e : ErrorLog::recent(12))
        parts << e.code + (e.detail.isEmpty() ? QString() : u'/' + e.detail) +
                     QStringLiteral(" (") + e.ts + u')';
    return parts.join(QStringLiteral(", "));
}

} // namespace

void addSystem(Facts& f) {
    f.build = AppInfo::build();
    const platform::SystemInfo& system = platform::systemInfo();
    f.system = system.name() + u' ' + system.version();
    f.machine = QSysInfo::currentCpuArchitecture();
}

// The cloud names are tested before the volumes, so "/Volumes/OneDrive/x" is reported as
// OneDrive/SharePoint and not as a volume. Names match anywhere in the lower-cased path, while the
// mount roots count only at its start: "/home/a/mnt/b" stays local, and so does an empty path.
QString destKind(const QString& path) {
    const QString p = path.toLower();
    if (p.contains(QLatin1String("icloud"))) return QStringLiteral("iCloud Drive");
    if (p.contains(QLatin1String("onedrive")) || p.contains(QLatin1String("sharepoint")))
        return QStringLiteral("OneDrive/SharePoint");
    // Where this system mounts drives and network shares counts as a volume too.
    static const QStringList mountRoots = {QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                           QStringLiteral("/mnt/")};
    if (p.contains(QLatin1String("volumes")) ||
        std::any_of(mountRoots.begin(), mountRoots.end(),
                    [&](const QString& root) { return p.startsWith(root); }))
        return QStringLiteral("volum extern sau de rețea");
    return QStringLiteral("local");
}

QString eventText(const HistoryEvent& e) {
    if (e.type == QLatin1String("apply")) return QStringLiteral("marcare: ") + e.a + " mesaje";
    if (e.type == QLatin1String("auto"))
        return QStringLiteral("marcare automată: ") + e.a + " mesaje";
    if (e.type == QLatin1String("scan")) return QStringLiteral("scanare: ") + e.a + " variante";
    // The destination is taken from c, or from b when c is empty, and only its kind is printed.
    if (e.type == QLatin1String("export"))
        return QStringLiteral("export: ") + e.a +
               " mesaje, destinație: " + destKind(e.c.isEmpty() ? e.b : e.c);
    if (e.type == QLatin1String("exportBad"))
        return QStringLiteral("export incomplet: ") + e.a + " mesaje";
    // The code is derived from the name as it stands; the name itself is printed only when
    // Privacy::token() returns something for it, else "?" takes its place.
    if (e.type == QLatin1String("warn"))
        return QStringLiteral("avertisment ") + ErrCode::warn(e.a) + ": " +
               (Privacy::token(e.a).isEmpty() ? QStringLiteral("?") : e.a);
    return {};
}

QString engineErrors(const QString& runLog) {
    const QStringList lines = runLog.split(u'\n');
    const QString mark = QStringLiteral("EROARE ");
    QMap<QString, int> counts; // ordered by the numbers' text
    // Starts 300 lines before the end: 1000 lines begin at index 700, while 120 lines would give
    // -180 and begin at 0. A final line break leaves an empty last item that counts among the 300.
    for (qsizetype i = qMax<qsizetype>(0, lines.size() - 300); i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype at = line.indexOf(mark);
        if (at < 0) continue;
        qsizetype end = at + mark.size();
        // Takes the run of digits and minus signs right after the mark, so "EROARE -1728: text"
        // gives "-1728". Only the first mark of a line is read.
        while (end < line.size() && (line[end] == u'-' || line[end].isDigit()))
            ++end;
        const QString number = line.mid(at + mark.size(), end - at - mark.size());
        // A mark followed by anything else gives an empty number and is not counted.
        if (!number.isEmpty()) ++counts[number];
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << it.key() + QStringLiteral(" × ") + QString::number(it.value());
    return parts.join(QStringLiteral(", "));
}

QString build(const Facts& f) {
    QStringList lines;
    lines << QStringLiteral("Dovane ") + AppInfo::version + QStringLiteral(" (build ") + f.build +
                 u')';
    lines << f.system + QStringLiteral(" · ") + f.machine;
    lines << outlookLine(f);
    if (f.updateLatest) lines << QStringLiteral("Versiune nouă disponibilă: ") + *f.updateLatest;
    lines << QStringLiteral("Program: ") + f.schedule;
    lines << QStringLiteral("Ultima marcare: ") + f.lastLabeling;
    lines << QStringLiteral("Ultimul export: ") + f.exportLine;
    lines << QStringLiteral("Categorii configurate: ") + QString::number(f.categories) +
                 QStringLiteral(" (numele folderelor sunt omise)");
    lines << QString() << QStringLiteral("Jurnal, ultimele evenimente:");
    // Events are stored oldest first, so walking down from the end lists the newest first. With 20
    // events the index runs from 19 to 6; with none it starts at -1 and the loop does not run.
    // Unreported types still use up one of the 14 places, so fewer lines may appear.
    for (qsizetype i = f.events.size() - 1; i >= qMax<qsizetype>(0, f.events.size() - 14); --i) {
        const HistoryEvent& e = f.events[i];
        const QString text = eventText(e);
        if (!text.isEmpty()) lines << QStringLiteral("  ") + e.ts + QStringLiteral("  ") + text;
    }
    if (const QString codes = codesLine(); !codes.isEmpty())
        lines << QString()
              << QStringLiteral("Coduri de eroare recente (cele mai noi primele): ") + codes;
    // The section needs both a readable log and at least one number; otherwise its heading is left
    // out too.
    if (const auto runLog = Log::tailText(Paths::log()))
        if (const QString numbers = engineErrors(*runLog); !numbers.isEmpty())
            lines << QString()
                  << QStringLiteral(
                         "Erori tehnice ale motorului (număr AppleScript × apariții): ") +
                         numbers;
    // Has to stay the last step, so that the text taken from Facts and from both logs passes
    // through it as well.
    return Privacy::scrub(lines.join(u'\n'));
}

} // namespace DiagnosisReport
