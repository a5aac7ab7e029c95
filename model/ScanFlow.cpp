/*
 * Takes a mailbox scan from its start to the loaded lists. startScan waits for the mail client,
 * readAccounts fetches the account names, and runScanEngine scans the chosen ones; with two or
 * more accounts the flow pauses at the pick screen until confirmPick. The picked names and the
 * step to show afterwards are kept in the object between these asynchronous stages. Once a scan
 * has begun, a refusal, a cancel or an unexpected answer leads back to the home step.
 */
#include "model/ScanFlow.h"

#include "foundation/History.h"
#include "foundation/Notifier.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/AccountChoice.h"
#include "model/Model.h"
#include "model/OutlookWait.h"

#include <QFile>
#include <QPointer>

namespace {

const QString kScanAccounts = QStringLiteral("scanAccounts");

} // namespace

ScanFlow::ScanFlow(Model& model) : Flow(model) {
    // accounts() is computed from both lists, so a change to either must also announce the
    // accounts as changed.
    for (auto input : {&ScanFlow::sentItemsChanged, &ScanFlow::folderItemsChanged})
        connect(this, input, this, &ScanFlow::accountsChanged);
}

ScanFlow::~ScanFlow() = default;

QStringList ScanFlow::accounts() const {
    QStringList names;
    for (const SentItem& s : sentItems())
        names.append(s.acc);
    for (const FolderItem& f : folderItems())
        names.append(f.acc);
    return model_.unique(names);
}

void ScanFlow::startScan(Step then) {
    if (model_.cleanupBlocks()) return;
    // Kept in a member because the step is needed only after a successful scan, several callbacks
    // later.
    afterScan_ = then;
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    model_.setStep(Step::scanning);
    model_.setProgress(std::nullopt);
    model_.setProgressLabel(model_.t(QStringLiteral("pick.reading")));
    OutlookWait::ensureRunning([self = QPointer<ScanFlow>(this)](bool running) {
        if (!self) return;
        if (!running) {
            self->model_.setErrorText(self->model_.notRunning());
            self->model_.setStep(Step::home);
            return;
        }
        self->readAccounts();
    });
}

void ScanFlow::readAccounts() {
    // An earlier list is removed first, so that it cannot be taken for the new answer.
    QFile::remove(Paths::accounts());
    engine().run({QStringLiteral("accounts"), Paths::accounts()}, [self = QPointer<ScanFlow>(this)](
                                                                      const QString& answer) {
        if (!self) return;
        Model& model = self->model_;
        if (answer == QLatin1String("CANCELLED")) {
            model.setStep(Step::home);
        } else if (const auto refusal = model.engineError(answer)) {
            model.setErrorText(refusal);
            model.setStep(Step::home);
        } else if (answer.startsWith(QLatin1String("OK"))) {
            const QStringList names = AccountChoice::read(Paths::accounts());
            self->setPickNames(names);
            // With no or one account there is nothing to choose, so the scan starts directly and
            // the stored choice stays as it was.
            if (names.size() < 2) {
                self->setPickSelected(TextSet(names.begin(), names.end()));
                self->runScanEngine();
            } else {
                self->setPickSelected(AccountChoice::preselect(names, State::get(kScanAccounts)));
                model.setStep(Step::pickAccounts);
            }
        } else {
            model.setErrorText(model.unexpected(answer));
            model.setStep(Step::home);
        }
    });
}

void ScanFlow::confirmPick() {
    QStringList chosen;
    // Walks the names instead of the set to keep their listed order: A, B, C with C and A picked
    // stores "A|C".
    for (const QString& name : pickNames())
        if (pickSelected().contains(name)) chosen.append(name);
    State::set(kScanAccounts, chosen.join(u'|'));
    runScanEngine();
}

void ScanFlow::runScanEngine() {
    QStringList chosen;
    for (const QString& name : pickNames())
        if (pickSelected().contains(name)) chosen.append(name);
    model_.setStep(Step::scanning);
    model_.setProgress(std::nullopt);
    model_.setProgressLabel({});
    model_.startPolling();
    // Removes the previous report for the same reason as the account list.
    QFile::remove(Paths::scan());
    engine().run({QStringLiteral("scan"), Paths::progress(), Paths::scan(), chosen.join(u'|')},
                 [self = QPointer<ScanFlow>(this)](const QString& answer) {
                     if (!self) return;
                     Model& model = self->model_;
                     // Polling stops before the answer is sorted out, so it ends for each outcome.
                     model.stopPolling();
                     if (answer == QLatin1String("CANCELLED")) {
                         History::append(QStringLiteral("canceled"), QStringLiteral("scan"));
                         model.setStep(Step::home);
                     } else if (const auto refusal = model.engineError(answer)) {
                         model.setErrorText(refusal);
                         model.setStep(Step::home);
                     } else if (answer.startsWith(QLatin1String("OK"))) {
                         // The lists are filled before the step changes, so the next screen finds
                         // the new data.
                         self->loadScan();
                         model.health()->refreshStatus();
                         Notifier::sound(QStringLiteral("scan"));
                         model.setStep(self->afterScan_);
                     } else {
                         model.setErrorText(model.unexpected(answer));
                         model.setStep(Step::home);
                     }
                 });
}
