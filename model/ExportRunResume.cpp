#include "engine/OutlookSession.h"
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "model/ExportRunFlow.h"
#include "model/FinishExport.h"
#include "model/Model.h"
#include "model/OutlookWait.h"
#include "platform/OffMain.h"

#include <QPointer>

#include <cmath>

namespace {

// A launch time this close to the one stored at a save-limit pause is the same client run.
constexpr double sameLaunchSeconds = 2;

struct Reconciled {
    Reconcile::Report report;
    int staged = 0;
    std::optional<QString> unreadable; // a side file that cannot be read: nothing was done
};

// The pause whose staging folder is `root` is still the one on screen (not given up or
// finished meanwhile).
bool stillPaused(const ExportRunFlow& x, const QString& root) {
    return x.paused() && x.paused()->stagingRoot == root;
}

} // namespace

void ExportRunFlow::resumeExport() {
    if (!paused() || resuming() || finishingPaused_) return;
    const PausedExport p = *paused();
    model_.setErrorText(std::nullopt);

    if (!p.reason) {
        // Saves stay refused until the client was restarted; a client that is not running is
        // started below.
        const auto launch = OutlookSession::launch();
        if (launch && std::abs(*launch - p.outlookLaunch) < sameLaunchSeconds) {
            model_.setErrorText(model_.t(QStringLiteral("exp.pause.notRestarted")));
            return;
        }
    } else if (*p.reason == QLatin1String("copy")) {
        // Everything is staged already: finishing starts again without the mail client.
        setResuming(true);
        reconcileThen(p, QStringLiteral("reluare copiere"), [this, p](int staged) {
            PausedExport r = p;
            if (p.finalAbort == Exporter::finishedEarly && !p.finish) r.n = staged;
            model_.setStep(Step::exporting);
            model_.setPhaseText(model_.t(QStringLiteral("exp.ph.verify1")));
            model_.setProgress(0.0);
            model_.setProgressLabel({});
            finalizeExport(r, destFor(r), p.finalAbort.value_or(0));
        });
        return;
    }

    setResuming(true);
    OutlookWait::ensureRunning([self = QPointer<ExportRunFlow>(this), p](bool running) {
        if (!self || !stillPaused(*self, p.stagingRoot)) return;
        if (!running) {
            self->setResuming(false);
            self->model_.setErrorText(self->model_.fail(
                QStringLiteral("err.notRunning"), ErrCode::engine(QStringLiteral("not-running"))));
            return;
        }
        self->reconcileThen(p, QStringLiteral("reluare"),
                            [m = self.data(), p](int) { m->launchExport(p, m->destFor(p), true); });
    });
}

void ExportRunFlow::finishPausedExport() {
    // One staging folder never has two workers: not while a continuation is prepared or runs.
    if (!paused() || resuming() || finishingPaused_) return;
    const PausedExport p = *paused();
    finishingPaused_ = true; // until finishing takes the record
    model_.setErrorText(std::nullopt);
    model_.setStep(Step::exporting);
    model_.setPhaseText(model_.t(QStringLiteral("exp.ph.verify1")));
    model_.setProgress(0.0);
    model_.setProgressLabel({});
    reconcileThen(p, QStringLiteral("terminare"), [this, p](int staged) {
        PausedExport r = p;
        r.n = staged;
        finalizeExport(r, destFor(r), Exporter::finishedEarly);
    });
}

void ExportRunFlow::discardPausedExport() {
    if (!paused() || resuming() || finishingPaused_) return;
    forgetRun(*paused());
    model_.setStep(Step::home);
    model_.health()->refreshStatus();
}

void ExportRunFlow::reconcileThen(const PausedExport& p, const QString& label,
                                  std::function<void(int staged)> action) {
    // Once finishing began, check 1 has judged every staged message and nothing else wrote the
    // folder since: repairing it now would set aside messages the export keeps, so it is only
    // reported.
    const bool judged = p.reason == QLatin1String("copy");
    platform::offMain(
        this,
        [reconciler = Reconcile::installed(), root = p.stagingRoot, name = p.name, byCat = p.byCat,
         judged] {
            Reconciled out;
            out.unreadable = Reconcile::unreadableSideFile(root);
            if (out.unreadable) return out;
            // An archive cut short is made again whole; nothing else would ever remove it.
            FinishExport::dropUnfinishedPacking(name);
            if (reconciler) out.report = reconciler->run(root, byCat, judged);
            out.staged = int(Exporter::listEml(root).size());
            return out;
        },
        [this, root = p.stagingRoot, label, action = std::move(action)](const Reconciled& out) {
            if (out.unreadable) {
                refuseUnreadable(root, *out.unreadable);
                return;
            }
            Log::i(QStringLiteral("reconciliere (") + label + QStringLiteral("): ") +
                   out.report.summary());
            if (!out.report.dryRun && out.report.repaired()) ErrorLog::note(ErrCode::reconciled);
            // Given up or finished while the folder was being reconciled: nothing left to do.
            if (!stillPaused(*this, root)) {
                finishingPaused_ = false;
                return;
            }
            action(out.staged);
        });
}

void ExportRunFlow::refuseUnreadable(const QString& root, const QString& file) {
    Log::i(QStringLiteral("export: fișierul ") + file +
           QStringLiteral(" din copia temporară nu se poate citi; exportul nu continuă"));
    finishingPaused_ = false;
    setResuming(false);
    if (!stillPaused(*this, root)) return;
    const QString key = QStringLiteral("exp.pause.sideFile");
    model_.setErrorText(failP(key, ErrCode::exportFailure(key), {{QStringLiteral("f"), file}}));
    model_.setStep(Step::exportPaused);
}
