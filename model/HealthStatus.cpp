#include "engine/EngineRun.h"
#include "engine/Scheduler.h"
#include "export/AddedExports.h"
#include "foundation/Config.h"
#include "foundation/ExportLocations.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/TableReading.h"
#include "model/HealthFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"

#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <utility>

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
    if (e.root.isEmpty()) return e;
    const ExportLocations::Table table = ExportLocations::load();
    e.root = ExportLocations::current(e.root, table);
    if (ExportLocations::isForgotten(e.root, table)) return {};
    KnownExports::followMove(e, table);
    return e;
}

// The history's exports, with the added folders as they were read last time, until the
// manifests are read again: a refresh never makes them vanish for a moment.
QList<ExportInfo> withShownAdded(QList<ExportInfo> fromHistory, const QList<ExportInfo>& shown,
                                 const QString& lastRoot) {
    const QStringList added = AddedExports::roots();
    QSet<QString> taken{ExportLocations::normalize(lastRoot)};
    for (const ExportInfo& e : fromHistory)
        taken.insert(ExportLocations::normalize(e.root));
    for (const ExportInfo& e : shown) {
        const QString root = ExportLocations::normalize(e.root);
        if (!added.contains(root) || taken.contains(root)) continue;
        taken.insert(root);
        fromHistory.append(e);
    }
    std::stable_sort(fromHistory.begin(), fromHistory.end(),
                     [](const ExportInfo& a, const ExportInfo& b) { return a.at > b.at; });
    return fromHistory;
}

QString mtimeText(const QString& path) {
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (!modified.isValid()) return QStringLiteral("-");
    return QString::number(double(modified.toMSecsSinceEpoch()) / 1000.0, 'g',
                           QLocale::FloatingPointShortest);
}

} // namespace

void HealthFlow::refreshStatus() {
    // Stamped before the reads: a file changed while they run is read again at the next check.
    diskStamp_ = diskStampNow();
    LabelingStatus info;
    info.firstRun = State::get(QStringLiteral("firstRun"));
    info.lastScan = State::get(QStringLiteral("lastScan"));
    info.lastAuto = State::get(QStringLiteral("lastAuto"));
    info.skipReason = State::get(QStringLiteral("lastSkipReason"));
    // The agent is asked off the main thread; until it answers, what it said last time holds.
    info.sched = status().sched;
    info.stale = status().stale;

    const QList<ConfigRow> rows = Config::read();
    setConfigRows(rows);
    info.categories = int(rows.size());
    info.pending =
        int(std::count_if(rows.begin(), rows.end(), [](const ConfigRow& r) { return r.pending; }));
    setStatus(info);

    const int run = ++statusRun_;
    statusPartsLeft_ = 2;
    const ExportInfo recorded = lastExportFromSettings();
    // The recorded last export needs no history: shown at once, so what follows a refresh
    // checks the export the settings name now.
    if (!recorded.at.isEmpty()) model_.exports()->setLastExport(recorded);
    readEvents(run, recorded);
    readAgent(run);
}

// history.tsv may be large: it is streamed off the main thread, and only the latest refresh's
// events are taken in.
void HealthFlow::readEvents(int run, const ExportInfo& recorded) {
    struct Read {
        QList<HistoryEvent> events;
        ExportInfo last;
        QList<ExportInfo> earlier;
    };
    platform::offMain(
        this,
        [recorded] {
            Read read{History::essentials(), recorded, {}};
            if (read.last.at.isEmpty()) {
                const QList<ExportInfo> fromHistory = KnownExports::earlierExports(read.events, {});
                if (!fromHistory.isEmpty()) read.last = fromHistory.first();
            }
            read.earlier = KnownExports::earlierExports(read.events, read.last.root);
            return read;
        },
        [this, run](const Read& read) {
            if (run != statusRun_) return;
            setEvents(read.events);
            model_.exports()->setLastExport(read.last);
            model_.exports()->setEarlierExports(
                withShownAdded(read.earlier, model_.exports()->earlierExports(), read.last.root));
            buildAttention();
            eventsRead_ = run;
            for (const auto& then : std::exchange(eventWaiters_, {}))
                then();
            readAdded(run, read.earlier, read.last.root);
        });
}

// The manifests of added folders (maybe on a hung volume) are read off the main thread.
void HealthFlow::readAdded(int run, const QList<ExportInfo>& earlier, const QString& lastRoot) {
    platform::offMain(
        this, [earlier, lastRoot] { return KnownExports::withAdded(earlier, lastRoot); },
        [this, run](const QList<ExportInfo>& withAdded) {
            if (run != statusRun_) return;
            model_.exports()->setEarlierExports(withAdded);
            model_.exports()->checkPresence();
            buildAttention();
            partDone(run);
        });
}

// The service manager is asked off the main thread.
void HealthFlow::readAgent(int run) {
    struct Found {
        Scheduler::Installed installed;
        bool interrupted = false;
    };
    const bool migrate = !migratedScheduler_;
    migratedScheduler_ = true;
    platform::offMain(
        this,
        [migrate] {
            // The agent's migration and repair run once per start of the program.
            if (migrate) {
                Scheduler::migrateLegacy();
                Scheduler::healIfNeeded();
            }
            return Found{Scheduler::current(), EngineRun::interrupted()};
        },
        [this, run](const Found& found) {
            if (run != statusRun_) return;
            LabelingStatus now = status();
            now.sched = found.installed.sched;
            now.stale = found.installed.stale;
            setStatus(now);
            // An agent removed by hand leaves the chosen schedule as it was.
            if (now.sched != Sched::off) model_.automation()->setSchedule(now.sched);
            model_.automation()->setInterruptedMarking(found.interrupted);
            notifyStale();
            buildAttention();
            partDone(run);
        });
}

void HealthFlow::partDone(int run) {
    if (--statusPartsLeft_ == 0) statusDone_ = run;
}

bool HealthFlow::statusRefreshing() const {
    return statusDone_ != statusRun_;
}

bool HealthFlow::eventsReading() const {
    return eventsRead_ != statusRun_;
}

void HealthFlow::whenEventsRead(std::function<void()> then) {
    if (eventsReading())
        eventWaiters_.push_back(std::move(then));
    else
        then();
}

void HealthFlow::reloadIfChangedOnDisk() {
    switch (model_.step()) {
    case Step::scanning:
    case Step::applying:
    case Step::exporting:
    case Step::working:
        return;
    default:
        break;
    }
    if (model_.cleanup()->working() || model_.restoring() || model_.automation()->labelBusy())
        return;
    if (diskStampNow() != diskStamp_) refreshStatus();
}

QString HealthFlow::diskStampNow() {
    return mtimeText(Paths::history()) + u'|' + mtimeText(Paths::config()) + u'|' +
           mtimeText(Paths::state());
}
