/*
 * Collects the model's facts for the diagnostics report, has the report built in the background
 * and copies the finished text to the clipboard. Generating takes two background steps with a
 * return to the main thread between them: first the permission check, then the build from a
 * snapshot of the facts, so the build itself does not touch the model.
 */
#include "foundation/DebugMode.h"
#include "model/DiagnosisReport.h"
#include "model/HealthFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"
#include "platform/Pasteboard.h"

DiagnosisReport::Facts HealthFlow::diagnosisFacts() const {
    DiagnosisReport::Facts f;
    f.outlookOpen = outlookOpen();
    f.skipReason = status().skipReason;
    f.automation = automation();
    if (update()) f.updateLatest = update()->latest;
    if (status().sched == Sched::off)
        f.schedule = QStringLiteral("oprit");
    else
        f.schedule = model_.t(key(status().sched)) +
                     (status().stale ? QStringLiteral(" (fișier mutat)") : QString());
    // The stamps sort as text in time order.
    f.lastLabeling = status().lastAuto.isEmpty() ? status().lastScan
                                                 : std::max(status().lastScan, status().lastAuto);
    const ExportInfo& last = model_.exports()->lastExport();
    if (last.at.isEmpty())
        f.exportLine = QStringLiteral("niciun export");
    else
        f.exportLine = last.at + QStringLiteral(" · ") + QString::number(last.count) +
                       QStringLiteral(" mesaje · destinație: ") +
                       DiagnosisReport::destKind(last.dest) + QStringLiteral(" · stare: ") +
                       model_.exports()->exportNote();
    f.categories = status().categories;
    f.events = events();
    return f;
}

void HealthFlow::generateDiagnosis() {
    // A call made while a report is under way is dropped; the flag falls only after the new text
    // is set.
    if (diagBusy()) return;
    setDiagBusy(true);
    setDiagCopied(false);
    setDiagMailNote(std::nullopt);
    platform::offMain(
        this, [] { return Automation::check(); },
        [this](AutomationAccess access) {
            // Stored before the next step because diagnosisFacts() reads the permission from the
            // model; the other order would report the previous answer.
            setAutomation(access);
            platform::offMain(
                this,
                [facts = diagnosisFacts()]() mutable {
                    // Works on the closure's own copy of the facts, hence the mutable lambda.
                    DiagnosisReport::addSystem(facts);
                    return DiagnosisReport::build(facts);
                },
                [this](const QString& report) {
                    setDiagText(report);
                    setDiagBusy(false);
                });
        });
}

void HealthFlow::copyDiagnosis() {
    platform::pasteboard().setText(diagText());
    setDiagCopied(true);
    timers().after(1800, this, [this] { setDiagCopied(false); });
}

void HealthFlow::setDebug(bool on) {
    DebugMode::set(on);
    setDebugOn(on);
}
