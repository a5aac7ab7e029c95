/*
 * Rebuilds the status from the settings, configuration, scheduler and history, and notices when
 * those files change on disk. refreshStatus ends by storing a stamp of the three files'
 * modification times; reloadIfChangedOnDisk compares it with a fresh one and refreshes again only
 * if they differ.
 */
#include "engine/Scheduler.h"
#include "foundation/Config.h"
#include "foundation/ExportLocations.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/TableReading.h"
#include "model/Model.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

// The last export as the settings recorded it, at its present location; the empty record when
// none was recorded or its folder was forgotten.
ExportInfo lastExportFromSettings() {
    ExportInfo e;
    e.at = State::get(QStringLiteral("lastExportAt"));
    e.count = int(Tables::readInt(State::get(QStringLiteral("lastExportCount"))));
    e.dest = State::get(QStringLiteral("lastExportDest"));
    e.root = State::get(QStringLiteral("lastExportRoot"));
    e.ok = State::get(QStringLiteral("lastExportOk")) == QLatin1String("1");
    // Without a recorded folder there is no location to look up; the other fields are still
    // returned.
    if (e.root.isEmpty()) return e;
    const ExportLocations::Table table = ExportLocations::load();
    e.root = ExportLocations::current(e.root, table);
    // Tested after the root was replaced by its present location, so the check applies to that
    // path.
    if (ExportLocations::isForgotten(e.root, table)) return {};
    return e;
}

// A missing file gives "-", so creating or deleting one changes the stamp too. The shortest exact
// form keeps the milliseconds: 1500 ms becomes "1.5".
QString mtimeText(const QString& path) {
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!modified.isValid()) return QStringLiteral("-");
    return QString::number(double(modified.toMSecsSinceEpoch()) / 1000.0, 'g',
                           QLocale::FloatingPointShortest);
}

} // namespace

void Model::refreshStatus() {
    StatusInfo info;
    info.firstRun = State::get(QStringLiteral("firstRun"));
    info.lastScan = State::get(QStringLiteral("lastScan"));
    info.lastAuto = State::get(QStringLiteral("lastAuto"));
    info.skipReason = State::get(QStringLiteral("lastSkipReason"));

    const QList<ConfigRow> rows = Config::read();
    setConfigRows(rows);
    info.categories = int(rows.size());
    info.pending =
        int(std::count_if(rows.begin(), rows.end(), [](const ConfigRow& r) { return r.pending; }));

    // The agent's migration and repair run once per start of the program.
    if (!migratedScheduler) {
        // Set before the two calls, so later refreshes skip them whatever their outcome.
        migratedScheduler = true;
        Scheduler::migrateLegacy();
        Scheduler::healIfNeeded();
    }
    const Scheduler::Installed installed = Scheduler::current();
    info.sched = installed.sched;
    info.stale = installed.stale;
    setStatus(info);
    // An agent removed by hand leaves the chosen schedule as it was.
    if (installed.sched != Sched::off) setSchedule(installed.sched);

    // Must precede the export lists below, which are built from events().
    setEvents(History::read());

    ExportInfo last = lastExportFromSettings();
    // Holds when no export time was recorded and also when the folder was forgotten, since that
    // yields an empty record. The first export found in the history then stands in, if there is
    // one.
    if (last.at.isEmpty()) {
        const QList<ExportInfo> fromHistory = earlierExports(events(), {});
        if (!fromHistory.isEmpty()) last = fromHistory.first();
    }
    setLastExport(last);
    setEarlierExports(withAdded(earlierExports(events(), last.root), last.root));

    refreshEarlierStates();
    notifyStale();
    buildAttention();
    // Taken last, so files written during the refresh itself do not count as a change and cause
    // another one.
    diskStamp = diskStampNow();
}

// Does nothing while a scan, an export or other work runs, so the state is not replaced beneath
// it. The stamp stays old meanwhile, so a later call still sees the change.
void Model::reloadIfChangedOnDisk() {
    switch (step()) {
    case Step::scanning:
    case Step::applying:
    case Step::exporting:
    case Step::working:
        return;
    default:
        break;
    }
    if (cleanup()->working() || restoring() || labelBusy()) return;
    if (diskStampNow() != diskStamp) refreshStatus();
}

// Joins the times of history, configuration and state in a fixed order, for example "1.5|-|2.25"
// when there is no configuration file.
QString Model::diskStampNow() {
    return mtimeText(Paths::history()) + u'|' + mtimeText(Paths::config()) + u'|' +
           mtimeText(Paths::state());
}
