/*
 * Builds the diagnosis report and copies it to the pasteboard. generateDiagnosis() leaves the main
 * thread twice, first for the Automation check and then for the system facts and the text; in
 * between, the model's own facts are gathered where the model lives. diagBusy() spans both trips
 * and turns away a second start.
 */
#include "foundation/DebugMode.h"
#include "model/DiagnosisReport.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/Pasteboard.h"

DiagnosisReport::Facts Model::diagnosisFacts() const {
    DiagnosisReport::Facts f;
    f.outlookOpen = outlookOpen();
    f.skipReason = status().skipReason;
    f.automation = automation();
    if (update()) f.updateLatest = update()->latest;
    if (status().sched == Sched::off)
        f.schedule = QStringLiteral("oprit");
    else
        f.schedule = t(key(status().sched)) +
                     (status().stale ? QStringLiteral(" (fișier mutat)") : QString());
    // The stamps sort as text in time order.
    f.lastLabeling = status().lastAuto.isEmpty() ? status().lastScan
                                                 : std::max(status().lastScan, status().lastAuto);
    // The destination goes through destKind() instead of being written out as it is stored.
    if (lastExport().at.isEmpty())
        f.exportLine = QStringLiteral("niciun export");
    else
        f.exportLine = lastExport().at + QStringLiteral(" · ") +
                       QString::number(lastExport().count) +
                       QStringLiteral(" mesaje · destinație: ") +
                       DiagnosisReport::destKind(lastExport().dest) + QStringLiteral(" · stare: ") +
                       exportNote();
    f.categories = status().categories;
    f.events = events();
    return f;
}

void Model::generateDiagnosis() {
    if (diagBusy()) return;
    setDiagBusy(true);
    setDiagCopied(false);
    setDiagMailNote(std::nullopt);
    platform::offMain(
        this, [] { return Automation::check(); },
        [this](AutomationAccess access) {
            // Stored before diagnosisFacts() is called below, so that the report carries the
            // access just checked and not an earlier one.
            setAutomation(access);
            platform::offMain(
                this,
                [facts = diagnosisFacts()]() mutable {
                    // `facts` is the worker's own copy, which is why it may be completed here
                    // without touching the model.
                    DiagnosisReport::addSystem(facts);
                    return DiagnosisReport::build(facts);
                },
                [this](const QString& report) {
                    setDiagText(report);
                    setDiagBusy(false);
                });
        });
}

void Model::copyDiagnosis() {
    platform::pasteboard().setText(diagText());
    setDiagCopied(true);
    // The copied mark is shown for 1.8 seconds.
    timers().after(1800, this, [this] { setDiagCopied(false); });
}

void Model::setDebug(bool on) {
    DebugMode::set(on);
    setDebugOn(on);
}
