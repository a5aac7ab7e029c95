/*
 * Controls which step and tab the model is in and what a change of step sets off. setStep hands
 * each real change to yearsStepChanged, which starts or cancels the year counts, and to
 * stepChanged, which posts export notifications. The busy checks and activeTab derive their
 * answers from the current step, while goTab and cleanupBlocks refuse actions that would collide
 * with running work.
 */
#include "model/Model.h"

#include "foundation/Notifier.h"
#include "foundation/State.h"

void Model::setStep(const Step& value) {
    const Step old = step_;
    // stepChanged has an overload taking a Step as well; qOverload<> picks the one without
    // arguments.
    observable::assign(this, step_, value, qOverload<>(&Model::stepChanged));
    // Setting the same step again stops here, so a repeated exportDone posts no second
    // notification.
    if (value == old) return;
    yearsStepChanged(old, value);
    stepChanged(value);
}

// Counting runs only while exportPick is shown: entering starts it, leaving for any other step
// cancels it. setStep has already ruled out old and now being equal.
void Model::yearsStepChanged(Step old, Step now) {
    if (now == Step::exportPick)
        exportRun()->startYearCounts(false);
    else if (old == Step::exportPick)
        exportRun()->cancelYearCounts();
}

void Model::stepChanged(Step now) {
    // The user sees the screen when the program is in front, unless notifications go to a file.
    if (!Notifier::worthPosting()) return;
    if (now == Step::exportPaused) {
        Notifier::post(QStringLiteral("exportpaused"), t(QStringLiteral("notif.export.paused")),
                       t(QStringLiteral("notif.export.pausedBody")));
    } else if (now == Step::exportDone) {
        const ExportResult& r = exportRun()->exportResult();
        // An error key outranks ok, so a result carrying one is titled as failed even if ok is
        // set. Without a key, ok decides between done and problems.
        const QString title = !r.errorKey.isEmpty() ? t(QStringLiteral("notif.export.failed"))
                              : r.ok                ? t(QStringLiteral("notif.export.done"))
                                                    : t(QStringLiteral("notif.export.problems"));
        const QString body = r.files > 0 ? t(QStringLiteral("notif.export.body"),
                                             {{QStringLiteral("n"), num(r.files)}})
                                         : QString();
        Notifier::post(QStringLiteral("export"), title, body);
    }
}

bool Model::isBusy() const {
    return busyBesidesRestore() || restoring();
}

// Free space can be working during any step, so steps that are not busy themselves still ask it.
bool Model::busyBesidesRestore() const {
    switch (step()) {
    case Step::scanning:
    case Step::applying:
    case Step::exporting:
    case Step::working:
        return true;
    default:
        return cleanup_->working();
    }
}

void Model::dismissError() {
    setErrorText(std::nullopt);
}

// Returns true when the caller must give up, with the reason already in the error text.
bool Model::cleanupBlocks() {
    if (!cleanup_->working()) return false;
    const QString notice = t(QStringLiteral("err.cleanupBusy"));
    setErrorText(notice);
    // The notice goes once free space stopped, unless another took its place meanwhile. Queued:
    // the controller may report from any thread.
    connect(
        cleanup_, &CleanupModel::workingChanged, this,
        [this, notice] {
            // The text is compared because another error may have replaced the notice; that one
            // must stay. The connection serves one signal only, so each blocked attempt makes its
            // own.
            if (!cleanup_->working() && errorText() == notice) setErrorText(std::nullopt);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return true;
}

bool Model::workingCancelable() const {
    return labeling_->simulating() || exportRun()->estimating();
}

NavTab Model::activeTab() const {
    switch (step()) {
    case Step::pickAccounts:
    case Step::scanning:
    case Step::ready:
    case Step::applying:
    case Step::done:
        return NavTab::scan;
    case Step::exportPick:
    case Step::exportWhere:
    case Step::exporting:
    case Step::exportDone:
    case Step::exportPaused:
        return NavTab::exportTab;
    case Step::home:
    case Step::working:
        break;
    }
    // Home and working belong to no tab of their own, so the tab last chosen is kept.
    return tab();
}

// Tabs change only from home or ready, and not while free space works; other steps ignore the
// call. Leaving ready closes its open menus and previews first.
void Model::goTab(NavTab to) {
    if (step() != Step::home && step() != Step::ready) return;
    if (cleanup_->working()) return;
    if (to != tab()) setMessage(std::nullopt);
    if (step() == Step::ready) {
        labeling_->setMenuFor(std::nullopt);
        labeling_->setDrawerFor(std::nullopt);
        labeling_->setExpandedNode(std::nullopt);
        labeling_->setPreviews({});
        setStep(Step::home);
    }
    setHomePage(HomePage::main);
    setTab(to);
}

void Model::activateMode(AppMode to) {
    const bool wasUnlocked = modeUnlocked();
    if (!wasUnlocked) {
        setModeUnlocked(true);
        State::set(QStringLiteral("modeUnlocked"), QStringLiteral("1"));
    }
    // Uses the value from before the unlock: the first activation goes on to set the mode and show
    // the toast even if that mode was already set, while repeating it later does nothing.
    if (wasUnlocked && mode() == to) return;
    setMode(to);
    showToast(t(QStringLiteral("mode.on.") + rawValue(to)));
}
