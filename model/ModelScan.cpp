/*
 * Scans the mail in two engine calls: the first lists the accounts, the second reads the chosen
 * ones. With fewer than two accounts startScan goes straight on to runScanEngine; otherwise it
 * stops at the pickAccounts step and confirmPick resumes from there. The step to show after a
 * successful scan waits in afterScan across both calls. A cancelled, refused or unexpected answer
 * ends at the home step, with an error text unless it was cancelled.
 */
#include "model/Model.h"
#include "model/OutlookWait.h"

#include "foundation/History.h"
#include "foundation/Notifier.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/AccountChoice.h"

#include <QFile>
#include <QPointer>

namespace {

// Written by confirmPick as names joined with "|" and read back by startScan to preselect the same
// accounts next time.
const QString kScanAccounts = QStringLiteral("scanAccounts");

} // namespace

// When cleanupBlocks returns true it has already set the error text, so nothing else changes here.
void Model::startScan(Step then) {
    if (cleanupBlocks()) return;
    afterScan = then;
    setErrorText(std::nullopt);
    setMessage(std::nullopt);
    setStep(Step::scanning);
    setProgress(std::nullopt);
    setProgressLabel(t(QStringLiteral("pick.reading")));
    OutlookWait::ensureRunning([self = QPointer<Model>(this)](bool running) {
        if (!self) return;
        if (!running) {
            self->setErrorText(self->notRunning());
            self->setStep(Step::home);
            return;
        }
        // An accounts file from an earlier scan must be gone before the engine runs, or its names
        // could be read as this run's answer.
        QFile::remove(Paths::accounts());
        self->engine_.run(
            {QStringLiteral("accounts"), Paths::accounts()}, [self](const QString& answer) {
                // The model may be destroyed while the engine works; the QPointer is then null and
                // the answer is dropped.
                if (!self) return;
                if (answer == QLatin1String("CANCELLED")) {
                    self->setStep(Step::home);
                } else if (const auto refusal = self->engineError(answer)) {
                    self->setErrorText(refusal);
                    self->setStep(Step::home);
                } else if (answer.startsWith(QLatin1String("OK"))) {
                    const QStringList names = AccountChoice::read(Paths::accounts());
                    self->setPickNames(names);
                    // There is nothing to choose with one name or none: the list itself becomes
                    // the selection. One name "A" is scanned as "A"; an empty list passes an empty
                    // account argument.
                    if (names.size() < 2) {
                        self->setPickSelected(TextSet(names.begin(), names.end()));
                        self->runScanEngine();
                    } else {
                        self->setPickSelected(
                            AccountChoice::preselect(names, State::get(kScanAccounts)));
                        self->setStep(Step::pickAccounts);
                    }
                } else {
                    self->setErrorText(self->unexpected(answer));
                    self->setStep(Step::home);
                }
            });
    });
}

// Walks pickNames rather than the selected set, so the saved order is that of the list: names A,
// B, C with C and A selected are stored as "A|C".
void Model::confirmPick() {
    QStringList chosen;
    for (const QString& name : pickNames())
        if (pickSelected().contains(name)) chosen.append(name);
    State::set(kScanAccounts, chosen.join(u'|'));
    runScanEngine();
}

void Model::runScanEngine() {
    QStringList chosen;
    for (const QString& name : pickNames())
        if (pickSelected().contains(name)) chosen.append(name);
    setStep(Step::scanning);
    setProgress(std::nullopt);
    setProgressLabel({});
    // Polling starts before the engine because startPolling deletes the progress file; later, it
    // could delete what this run had written.
    startPolling();
    QFile::remove(Paths::scan());
    engine_.run({QStringLiteral("scan"), Paths::progress(), Paths::scan(), chosen.join(u'|')},
                [self = QPointer<Model>(this)](const QString& answer) {
                    if (!self) return;
                    // Comes before the answer is examined, so polling ends on every outcome.
                    self->stopPolling();
                    if (answer == QLatin1String("CANCELLED")) {
                        History::append(QStringLiteral("canceled"), QStringLiteral("scan"));
                        self->setStep(Step::home);
                    } else if (const auto refusal = self->engineError(answer)) {
                        self->setErrorText(refusal);
                        self->setStep(Step::home);
                    } else if (answer.startsWith(QLatin1String("OK"))) {
                        // The results are loaded before the step changes, so whatever reacts to
                        // the new step finds this scan's data and not the previous one's.
                        self->loadScan();
                        self->health()->refreshStatus();
                        Notifier::sound(QStringLiteral("scan"));
                        self->setStep(self->afterScan);
                    } else {
                        self->setErrorText(self->unexpected(answer));
                        self->setStep(Step::home);
                    }
                });
}
