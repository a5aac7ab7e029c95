/*
 * Rebuilds the home page's attention list from nothing on each call, reading the status, the
 * events and the export state as they stand at that moment, so it has to run again after any of
 * them changes. The conditions are tested one after another, and that sequence is the order of the
 * items. What a button does comes from the AttnOps passed in: an operation left empty there costs
 * the item its button, not its text.
 */
#include "foundation/ByteCount.h"
#include "foundation/ErrCode.h"
#include "foundation/NotifyPolicy.h"
#include "foundation/StampReading.h"
#include "model/AttnOps.h"
#include "model/HealthFlow.h"
#include "model/Model.h"
#include "platform/Clock.h"

#include <QMap>
#include <QPointer>

#include <algorithm>

namespace {

// The action of a built operation; it holds the model weakly and does nothing once it is gone.
std::function<void()> bind(Model* model, const AttnOps::Op& op) {
    // The operation is copied into the closure, so the action stays usable after the AttnOps it
    // came from is gone.
    return [m = QPointer<Model>(model), op] {
        if (m) op(*m);
    };
}

// An item whose main button starts `op`; without `op` the item has no button.
Attn item(Model* model, QString id, QString text, const QString& title, const AttnOps::Op& op,
          QList<AttnAction> more = {}) {
    Attn a{std::move(id), std::move(text), std::nullopt, {}, std::move(more)};
    if (op) {
        a.actionTitle = title;
        a.action = bind(model, op);
    }
    return a;
}

// The further buttons whose operations are built, in the given order.
QList<AttnAction> buttons(Model* model, const QList<std::pair<QString, AttnOps::Op>>& wanted) {
    QList<AttnAction> out;
    for (const auto& [title, op] : wanted)
        if (op) out.append(AttnAction(title, bind(model, op)));
    return out;
}

// The values of a warn event's `a` that reach the list; a warning of another kind is passed over.
const QStringList kWarnKinds = {QStringLiteral("folder-mismatch"), QStringLiteral("row-error"),
                                QStringLiteral("gap"), QStringLiteral("recovered"),
                                QStringLiteral("folder-gone")};

} // namespace

void HealthFlow::buildAttention() {
    buildAttention(attnOps());
}

void HealthFlow::buildAttention(const AttnOps& ops) {
    QList<Attn> list;
    // Looks at the list as filled so far, so it finds only items appended before the call.
    const auto has = [&](const QString& id) {
        return std::any_of(list.begin(), list.end(), [&](const Attn& a) { return a.id == id; });
    };

    if (model_.exportRun()->paused())
        list.append(item(&model_, QStringLiteral("paused"),
                         model_.t(QStringLiteral("exp.pause.attn"),
                                  {{"n", model_.num(model_.exportRun()->paused()->n)}}),
                         model_.t(QStringLiteral("exp.pause.continue")), ops.continuePaused));

    // Leftovers are not offered during the exporting step. One item stands for all of them: two
    // orphans of 1500 and 500 bytes give n = 2 and a size text for 2000 bytes.
    if (!model_.exports()->orphans().isEmpty() && model_.step() != Step::exporting) {
        qint64 bytes = 0;
        for (const Exporter::Orphan& o : model_.exports()->orphans())
            bytes += o.bytes;
        list.append(item(&model_, QStringLiteral("orphans"),
                         model_.t(QStringLiteral("orph.attn"),
                                  {{"n", QString::number(model_.exports()->orphans().size())},
                                   {"s", fileSizeText(bytes)}}),
                         model_.t(QStringLiteral("orph.view")), ops.confirmOrphans));
    }

    if (model_.automation()->interruptedMarking())
        list.append(item(&model_, QStringLiteral("recover"), model_.t(QStringLiteral("rec.attn")),
                         model_.t(QStringLiteral("rec.now")), ops.recoverInterrupted));

    if (status().pending > 0)
        list.append(item(
            &model_, QStringLiteral("pending"),
            model_.t(QStringLiteral("warn.pending"), {{"n", QString::number(status().pending)}}),
            model_.t(QStringLiteral("act.resume")), ops.resume));

    if (status().sched != Sched::off && status().stale)
        list.append(item(&model_, QStringLiteral("stale"), model_.t(QStringLiteral("sch.stale")),
                         model_.t(QStringLiteral("act.resave")), ops.resaveSchedule));

    // Built ahead of the tests because two places use it: the skip reason just below and the
    // denied permission further down, both under the id "automation".
    const QString automationText = model_.codeText(QStringLiteral("err.automation"),
                                                   ErrCode::engine(QStringLiteral("automation")));
    if (status().skipReason == QLatin1String("automation"))
        list.append({QStringLiteral("automation"), automationText, std::nullopt, {}, {}});
    if (status().skipReason == QLatin1String("new-outlook"))
        list.append({QStringLiteral("newoutlook"),
                     model_.codeText(QStringLiteral("err.new"),
                                     ErrCode::engine(QStringLiteral("new-outlook"))),
                     std::nullopt,
                     {},
                     {}});

    // Warnings of the engine from the last 14 days; a labeling run since then clears them.
    const QDateTime cutoff = platform::clock().now().addSecs(-1209600);
    // Keyed by kind and label, so a repeated warning replaces the earlier one and is listed once,
    // with its latest event. The window is 14 × 86400 = 1209600 seconds.
    QMap<QString, HistoryEvent> warnings;
    for (const HistoryEvent& e : events()) {
        // Events come oldest first, so clearing here drops just the warnings that precede this
        // run: warn, apply, warn leaves only the second warning. Reading them in another order
        // would break this.
        if (e.type == QLatin1String("apply") || e.type == QLatin1String("auto")) {
            warnings.clear();
            continue;
        }
        if (e.type != QLatin1String("warn") || !kWarnKinds.contains(e.a)) continue;
        // A warning whose stamp does not read is left out, as is one lying exactly on the cutoff.
        const auto when = StampReading::read(e.ts);
        if (!when || when->local() <= cutoff) continue;
        warnings.insert(e.a + u'|' + e.b, e);
    }
    QList<HistoryEvent> recent = warnings.values();
    // The map hands its values out in key order; sorting by the stamp text puts them back in time
    // order, and equal stamps keep the key order.
    std::stable_sort(recent.begin(), recent.end(),
                     [](const HistoryEvent& x, const HistoryEvent& y) { return x.ts < y.ts; });
    for (const HistoryEvent& e : recent) {
        AttnOps::Op remove;
        // Only these two kinds can offer removal. removeMonitored also needs the label, so the
        // event's `b` is bound here to fit the one-argument Op; for the other kinds `remove` stays
        // empty and item() adds no button.
        if (ops.removeMonitored &&
            (e.a == QLatin1String("folder-gone") || e.a == QLatin1String("folder-mismatch")))
            remove = [op = ops.removeMonitored, label = e.b](Model& m) { op(m, label); };
        list.append(item(&model_, QStringLiteral("w") + e.a + e.b, model_.warnText(e),
                         model_.t(QStringLiteral("auto.remove")), remove));
    }

    if (status().sched == Sched::off) {
        // Before the first scan the days count from the first run, so a new installation is not
        // reminded at once. Six days give no item, seven do; no result from daysSince gives none
        // either.
        const QString since = status().lastScan.isEmpty() ? status().firstRun : status().lastScan;
        const auto days = NotifyPolicy::daysSince(since, platform::clock().now());
        if (days && *days >= 7)
            list.append(
                item(&model_, QStringLiteral("noscan"),
                     model_.t(QStringLiteral("iss.noScan"), {{"n", QString::number(*days)}}),
                     model_.t(QStringLiteral("tab.scan")), ops.scanNow));
    }

    // The last run's skip reason may already have added this id; the test keeps the item from
    // appearing twice.
    if (automation() == AutomationAccess::denied && !has(QStringLiteral("automation")))
        list.append({QStringLiteral("automation"), automationText, std::nullopt, {}, {}});

    // The last export's problems: at most one item.
    const auto again = [&] {
        // The secondary buttons shared by the missing, partial and issues items, each left out
        // when its operation is empty.
        return buttons(&model_, {{model_.t(QStringLiteral("ex.again")), ops.startExport},
                                 {model_.t(QStringLiteral("ex.ignore")), ops.ignoreExport}});
    };
    const ExportState state = model_.exports()->exportState();
    const QString date = model_.shortDate(model_.exports()->lastExport().at);
    switch (state.kind) {
    case ExportState::Kind::checking: // the full check the user asked for, while it runs
        // The empty operation leaves this item without a button while the check runs.
        list.append(item(&model_, QStringLiteral("expChecking"),
                         model_.t(QStringLiteral("ex.checking")), {}, {}));
        break;
    case ExportState::Kind::missing:
        list.append(item(&model_, QStringLiteral("expMissing"),
                         model_.t(QStringLiteral("iss.expMissing"), {{"d", date}}),
                         model_.t(QStringLiteral("ex.choose")), ops.relocateExport, again()));
        break;
    case ExportState::Kind::partial:
        // This case shows no counts, and ignoring becomes the main button instead of a further
        // one.
        if (state.noManifest) {
            list.append(item(&model_, QStringLiteral("expNoManifest"),
                             model_.t(QStringLiteral("ex.noManifest")),
                             model_.t(QStringLiteral("ex.ignore")), ops.ignoreExport));
        } else {
            // With 120 expected and 117 found, n is 3 and m is 120. The lower bound keeps n at 0
            // when more are found than expected.
            const int missing = std::max(0, state.expected - state.found);
            list.append(item(&model_, QStringLiteral("expPartial"),
                             model_.t(QStringLiteral("iss.expPartial"),
                                      {{"d", date},
                                       {"n", QString::number(missing)},
                                       {"m", QString::number(state.expected)}}),
                             model_.t(QStringLiteral("ex.verify")), ops.verifyExportNow, again()));
        }
        break;
    default:
        break;
    }

    // These four kinds fall to the switch's default and add nothing there, which is what keeps the
    // export at one item. A kind that gains its own case above must stay out of this test.
    const bool quietState =
        state.kind == ExportState::Kind::none || state.kind == ExportState::Kind::unknown ||
        state.kind == ExportState::Kind::ok || state.kind == ExportState::Kind::unavailable;
    // An empty `at` means no export is on record, so its `ok` says nothing and must not raise the
    // item.
    if (!model_.exports()->lastExport().at.isEmpty() && !model_.exports()->lastExport().ok &&
        quietState)
        list.append(item(&model_, QStringLiteral("expIssues"),
                         model_.t(QStringLiteral("iss.expIssues"), {{"d", date}}),
                         model_.t(QStringLiteral("ex.verify")), ops.verifyExportNow, again()));

    // Assigned once, when complete, so observers of the property do not see a half-built list.
    setAttention(list);
}
