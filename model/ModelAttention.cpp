/*
 * Rebuilds the list of things that need the user's attention from the model's current state:
 * paused or orphaned exports, interrupted or pending labeling, the schedule, recent warnings and
 * the last export. The checks run in a fixed order, which is the order of the items, and the
 * finished list replaces the old one in a single assignment at the end. Items carry their actions
 * as closures that run later, so these hold the model weakly and mostly start operations by name
 * through the meta-object system.
 */
#include "engine/ProcLife.h"
#include "engine/RunLock.h"
#include "engine/Scheduler.h"
#include "foundation/ErrCode.h"
#include "foundation/NotifyPolicy.h"
#include "foundation/Paths.h"
#include "foundation/ByteCount.h"
#include "model/Model.h"
#include "platform/Clock.h"

#include <QFileInfo>
#include <QMap>
#include <QPointer>

#include <algorithm>

namespace {

// Operations of other concerns of the model are reached by name; each action holds the model
// weakly and does nothing once it is gone.
std::function<void()> call(Model* model, const char* name) {
    // The name is looked up only when the action runs, so renaming the target method still
    // compiles but leaves the button without effect. The pointer is kept, not the text: pass
    // string literals only.
    return [m = QPointer<Model>(model), name] {
        if (m) QMetaObject::invokeMethod(m, name);
    };
}

const QStringList kWarnKinds = {QStringLiteral("folder-mismatch"), QStringLiteral("row-error"),
                                QStringLiteral("gap"), QStringLiteral("recovered"),
                                QStringLiteral("folder-gone")};

} // namespace

// True when the in-flight file exists and no live process holds the run lock. A lock that is
// missing, empty or without a readable process id counts as interrupted, since nothing shows that
// a run still owns the file; a live id means the marking is still going on.
bool Model::interruptedMarking() const {
    if (!QFileInfo::exists(Paths::inflight())) return false;
    const auto fields = RunLock::fields(Paths::runLock());
    if (!fields || fields->isEmpty()) return true;
    const auto pid = RunLock::pid(fields->first());
    return !pid || !ProcLife::alive(*pid);
}

void Model::buildAttention() {
    QList<Attn> list;
    // The actions outlive this call inside the stored list, so they capture this guarded pointer
    // and not `this`.
    QPointer<Model> self(this);
    const auto has = [&](const QString& id) {
        return std::any_of(list.begin(), list.end(), [&](const Attn& a) { return a.id == id; });
    };

    if (paused())
        list.append({QStringLiteral("paused"),
                     t(QStringLiteral("exp.pause.attn"), {{"n", num(paused()->n)}}),
                     t(QStringLiteral("exp.pause.continue")),
                     [self] {
                         if (self) self->setStep(Step::exportPaused);
                     },
                     {}});

    // The item stays away while the export step is showing; its size is the sum over all orphans.
    if (!orphans().isEmpty() && step() != Step::exporting) {
        qint64 bytes = 0;
        for (const Exporter::Orphan& o : orphans())
            bytes += o.bytes;
        list.append({QStringLiteral("orphans"),
                     t(QStringLiteral("orph.attn"),
                       {{"n", QString::number(orphans().size())}, {"s", fileSizeText(bytes)}}),
                     t(QStringLiteral("orph.view")),
                     call(this, "confirmOrphans"),
                     {}});
    }

    if (interruptedMarking())
        list.append({QStringLiteral("recover"),
                     t(QStringLiteral("rec.attn")),
                     t(QStringLiteral("rec.now")),
                     call(this, "recoverInterrupted"),
                     {}});

    if (status().pending > 0)
        list.append({QStringLiteral("pending"),
                     t(QStringLiteral("warn.pending"), {{"n", QString::number(status().pending)}}),
                     t(QStringLiteral("act.resume")),
                     call(this, "resume"),
                     {}});

    if (status().sched != Sched::off && status().stale)
        list.append({QStringLiteral("stale"),
                     t(QStringLiteral("sch.stale")),
                     t(QStringLiteral("act.resave")),
                     [self] {
                         if (!self) return;
                         // Clears an older error first, so it does not stand beside the result of
                         // this attempt. The schedule is read when the button is pressed, not when
                         // the list was built, and the status is refreshed afterwards so that it
                         // reflects the new installation.
                         self->setErrorText(std::nullopt);
                         const bool saved = Scheduler::install(self->status().sched);
                         self->setMessage(self->t(saved ? QStringLiteral("sched.saved")
                                                        : QStringLiteral("sched.error")));
                         self->refreshStatus();
                     },
                     {}});

    // Built once because two checks can raise this item: the skip reason just below and the denied
    // access further down.
    const QString automationText =
        codeText(QStringLiteral("err.automation"), ErrCode::engine(QStringLiteral("automation")));
    if (status().skipReason == QLatin1String("automation"))
        list.append({QStringLiteral("automation"), automationText, std::nullopt, {}, {}});
    if (status().skipReason == QLatin1String("new-outlook"))
        list.append(
            {QStringLiteral("newoutlook"),
             codeText(QStringLiteral("err.new"), ErrCode::engine(QStringLiteral("new-outlook"))),
             std::nullopt,
             {},
             {}});

    // Warnings of the engine from the last 14 days; a labeling run since then clears them.
    const QDateTime cutoff = platform::clock().now().addSecs(-1209600);
    // Keyed by kind and subject, so a repeated warning appears once, with its latest event. This
    // needs events() to run from oldest to newest: a labeling run drops what was collected before
    // it, and a later insert replaces the earlier one.
    QMap<QString, HistoryEvent> warnings;
    for (const HistoryEvent& e : events()) {
        if (e.type == QLatin1String("apply") || e.type == QLatin1String("auto")) {
            warnings.clear();
            continue;
        }
        if (e.type != QLatin1String("warn") || !kWarnKinds.contains(e.a)) continue;
        const QDateTime when = QDateTime::fromString(e.ts, QStringLiteral("yyyy-MM-dd HH:mm"));
        // An unreadable time stamp drops the warning, as does one exactly at the cutoff.
        if (!when.isValid() || when <= cutoff) continue;
        warnings.insert(e.a + u'|' + e.b, e);
    }
    QList<HistoryEvent> recent = warnings.values();
    // The map yields its values in key order, so they are put back in order of time. Comparing the
    // stamps as text is enough, because their format runs from year down to minute with fixed
    // widths.
    std::stable_sort(recent.begin(), recent.end(),
                     [](const HistoryEvent& x, const HistoryEvent& y) { return x.ts < y.ts; });
    for (const HistoryEvent& e : recent) {
        Attn item{QStringLiteral("w") + e.a + e.b, warnText(e), std::nullopt, {}, {}};
        // Only these two kinds get a button; it passes on a copy of the event's `b`, as the event
        // itself is gone by then.
        if (e.a == QLatin1String("folder-gone") || e.a == QLatin1String("folder-mismatch")) {
            item.actionTitle = t(QStringLiteral("auto.remove"));
            item.action = [self, label = e.b] {
                if (self) QMetaObject::invokeMethod(self, "removeMonitored", Q_ARG(QString, label));
            };
        }
        list.append(item);
    }

    if (status().sched == Sched::off) {
        // Without any scan so far, the days count from the first run. If no day count can be
        // derived, no item appears; 6 days show nothing, 7 do.
        const QString since = status().lastScan.isEmpty() ? status().firstRun : status().lastScan;
        const auto days = NotifyPolicy::daysSince(since, platform::clock().now());
        if (days && *days >= 7)
            list.append({QStringLiteral("noscan"),
                         t(QStringLiteral("iss.noScan"), {{"n", QString::number(*days)}}),
                         t(QStringLiteral("tab.scan")),
                         [self] {
                             if (self)
                                 QMetaObject::invokeMethod(self, "startScan",
                                                           Q_ARG(Step, Step::ready));
                         },
                         {}});
    }

    // The skip reason may already have added this item above; the check keeps its id from
    // appearing twice.
    if (automation() == AutomationAccess::denied && !has(QStringLiteral("automation")))
        list.append({QStringLiteral("automation"), automationText, std::nullopt, {}, {}});

    // The last export's problems: at most one item.
    const auto again = [&] {
        return QList<AttnAction>{{t(QStringLiteral("ex.again")), call(this, "startExport")},
                                 {t(QStringLiteral("ex.ignore")), call(this, "ignoreExport")}};
    };
    const ExportState state = exportState();
    const QString date = shortDate(lastExport().at);
    switch (state.kind) {
    case ExportState::Kind::missing:
        list.append({QStringLiteral("expMissing"),
                     t(QStringLiteral("iss.expMissing"), {{"d", date}}),
                     t(QStringLiteral("ex.choose")), call(this, "relocateExport"), again()});
        break;
    case ExportState::Kind::partial:
        if (state.noManifest) {
            list.append({QStringLiteral("expNoManifest"),
                         t(QStringLiteral("ex.noManifest")),
                         t(QStringLiteral("ex.ignore")),
                         call(this, "ignoreExport"),
                         {}});
        } else {
            // Clamped, since more may be found than expected: 120 expected and 113 found give 7
            // missing, 125 found give 0 and not -5.
            const int missing = std::max(0, state.expected - state.found);
            list.append(
                {QStringLiteral("expPartial"),
                 t(QStringLiteral("iss.expPartial"), {{"d", date},
                                                      {"n", QString::number(missing)},
                                                      {"m", QString::number(state.expected)}}),
                 t(QStringLiteral("ex.verify")), call(this, "verifyExportNow"), again()});
        }
        break;
    default:
        break;
    }

    // Leaves out the missing and partial states, which added their own item in the switch, so the
    // last export never yields two. An export must also be on record and have ended with problems.
    const bool quietState =
        state.kind == ExportState::Kind::none || state.kind == ExportState::Kind::unknown ||
        state.kind == ExportState::Kind::ok || state.kind == ExportState::Kind::unavailable;
    if (!lastExport().at.isEmpty() && !lastExport().ok && quietState)
        list.append({QStringLiteral("expIssues"), t(QStringLiteral("iss.expIssues"), {{"d", date}}),
                     t(QStringLiteral("ex.verify")), call(this, "verifyExportNow"), again()});

    setAttention(list);
}
