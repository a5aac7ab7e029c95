/*
 * Turns model state into the texts and flags above the folder list, and turns the tab's buttons
 * into model calls. Nothing is cached: getters read the model anew, and follow() names the signals
 * that tell the view to read again. Actions write to the model alone, so what they change comes
 * back through those same signals. Without a model the getters fall back to empty or default
 * values and the actions do nothing.
 */
#include "ui/automation/AutomationState.h"

#include "model/Fmt.h"
#include "model/LabelingFlow.h"

#include <QVariantMap>

namespace {

// Each number passes through m.num() before it fills its placeholder, so callers hand over raw
// counts. `key` must be Latin-1, as it is converted with fromLatin1().
QString sum(const Model& m, const char* key, std::initializer_list<std::pair<QString, qint64>> ns) {
    TextArgs args;
    for (const auto& [name, n] : ns)
        args.append({name, m.num(n)});
    return m.t(QString::fromLatin1(key), args);
}

} // namespace

// The stamps are compared as text, so "later" holds only while both share one format that sorts by
// time: of "0900" and "1030" the second wins. An empty lastScan sorts before any stamp, so
// lastAuto is returned then.
QString AutomationState::lastRun(const QString& lastScan, const QString& lastAuto) {
    if (lastAuto.isEmpty()) return lastScan;
    return std::max(lastScan, lastAuto);
}

// An off schedule returns before the stamps are looked at. Only the formatted time is lowercased;
// the text for "no run yet" is used as translated.
QString AutomationState::stateTextOf(const Model& m) {
    const LabelingStatus& status = m.health()->status();
    if (status.sched == Sched::off) return m.t(QStringLiteral("auto.state.off"));
    const QString last = lastRun(status.lastScan, status.lastAuto);
    const QString l = last.isEmpty() ? m.t(QStringLiteral("st.never")) : Fmt::when(last).toLower();
    return m.t(QStringLiteral("auto.state.on"),
               {{QStringLiteral("l"), l}, {QStringLiteral("n"), m.automation()->nextRunText()}});
}

// A getter that starts to read other model state needs the signal of that state here, or the view
// keeps its old value.
QList<QMetaObject::Connection> AutomationState::follow(Model& m) {
    return on(&m, &Model::modeChanged) +
           on(m.health(), &HealthFlow::statusChanged, &HealthFlow::configRowsChanged) +
           on(m.automation(), &AutomationFlow::labelPreviewChanged,
              &AutomationFlow::showManageLabelsChanged, &AutomationFlow::labelBusyChanged);
}

bool AutomationState::off() const {
    return !model() || model()->health()->status().sched == Sched::off;
}

QString AutomationState::stateText() const {
    return model() ? stateTextOf(*model()) : QString();
}

QString AutomationState::cardTitle() const {
    // Has to come before off(), which is also true without a model and would lead on to a null
    // dereference.
    if (!model()) return {};
    return model()->t(off() ? QStringLiteral("auto.card.offTitle")
                            : QStringLiteral("auto.card.onTitle"));
}

QString AutomationState::cardText() const {
    if (!model()) return {};
    return model()->t(off() ? QStringLiteral("auto.card.offSub")
                            : QStringLiteral("auto.card.onSub"));
}

QString AutomationState::menuLabel() const {
    if (!model()) return {};
    return model()->t(key(model()->health()->status().sched)) + QStringLiteral("  ▾");
}

// `raw` is what chooseSchedule() takes back from the menu; `text` is only for display.
QVariantList AutomationState::schedules() const {
    QVariantList out;
    if (!model()) return out;
    for (Sched s : allScheds)
        out << QVariantMap{{QStringLiteral("raw"), rawValue(s)},
                           {QStringLiteral("text"), model()->t(key(s))}};
    return out;
}

bool AutomationState::advanced() const {
    return model() && model()->mode() != AppMode::standard;
}

bool AutomationState::preview() const {
    return model() && model()->automation()->labelPreview().has_value();
}

QString AutomationState::previewText() const {
    // preview() covers both the missing model and the missing result, so the two dereferences
    // below need no check of their own.
    if (!preview()) return {};
    const SimResult& p = *model()->automation()->labelPreview();
    // With add 0 and had 5 the text says only h = 5; with add 3, folders 2 and had 5 it gets n =
    // 3, k = 2 and h = 5.
    if (p.add == 0) return sum(*model(), "lbl.preview.none", {{QStringLiteral("h"), p.had}});
    return sum(*model(), "lbl.preview.some",
               {{QStringLiteral("n"), p.add},
                {QStringLiteral("k"), p.folders},
                {QStringLiteral("h"), p.had}});
}

// Tests `add` as previewText() does, so applying is offered exactly when the longer text shows.
bool AutomationState::canApplyPreview() const {
    return preview() && model()->automation()->labelPreview()->add != 0;
}

QString AutomationState::monitoredTitle() const {
    if (!model()) return {};
    return sum(*model(), "auto.monitored",
               {{QStringLiteral("n"), model()->automation()->monitoredRows().size()}});
}

bool AutomationState::sheetOpen() const {
    return model() && model()->automation()->showManageLabels();
}

bool AutomationState::labelBusy() const {
    return model() && model()->automation()->labelBusy().has_value();
}

void AutomationState::chooseSchedule(const QString& raw) {
    if (!model()) return;
    // A raw value that names no schedule is dropped and the installed one stays.
    if (const std::optional<Sched> sched = schedFromRaw(raw))
        model()->automation()->setScheduleLive(*sched);
}

void AutomationState::simulate() {
    if (model()) model()->labeling()->startAutomationSimulation(false);
}

void AutomationState::runNow() {
    if (model()) model()->automation()->markNow();
}

void AutomationState::openSheet() {
    if (model()) model()->automation()->setShowManageLabels(true);
}

void AutomationState::closeSheet() {
    if (model()) model()->automation()->setShowManageLabels(false);
}

void AutomationState::dismissPreview() {
    if (model()) model()->automation()->setLabelPreview(std::nullopt);
}

// Ends in the same markNow() as runNow(). The preview's numbers are not handed over, so they do
// not limit what the run labels.
void AutomationState::applyPreview() {
    if (!model()) return;
    model()->automation()->setLabelPreview(std::nullopt);
    model()->automation()->markNow();
}

// Adds nothing itself; it only leads to the scan tab.
void AutomationState::addLabel() {
    if (model()) model()->goTab(NavTab::scan);
}
