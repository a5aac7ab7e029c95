/*
 * Turns the engine's answer to an export run into what happens next: the run is finalized, kept as
 * paused, or discarded. The answer first ends the polling and the watches, then waits for a
 * background count of the staged messages, because that count decides between keeping and
 * discarding a run that stopped early. Stops flagged by the flow itself are looked at along with
 * the answer's text. The paused run lives both in the flow and in saved state, so keeping or
 * clearing one has to touch both.
 */
#include "engine/Awake.h"
#include "engine/OutlookSession.h"
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/ErrCode.h"
#include "foundation/Log.h"
#include "foundation/Privacy.h"
#include "foundation/State.h"
#include "model/ExportAnswer.h"
#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/OffMain.h"

#include <QPointer>

namespace {

constexpr int loggedAnswerLength = 80;

QString orUnknown(const std::optional<QString>& field) {
    return field ? *field : QStringLiteral("?");
}

} // namespace

void ExportRunFlow::exportAnswered(const QString& output, const PausedExport& run, const Dest& dest,
                                   bool resumed) {
    model_.stopPolling();
    outlookWatch_.reset();
    sleepWatch_.reset();
    Awake::end();
    setResuming(false);
    // Counting the staged messages walks the staging folder: never on the main thread.
    QPointer<ExportRunFlow> self(this);
    const QString root = run.stagingRoot;
    // No owner is passed, so the guarded pointer is what keeps the count from reaching a flow that
    // is already gone.
    platform::offMain(
        nullptr, [root] { return int(Exporter::listEml(root).size()); },
        [self, output, run, dest, resumed](int staged) {
            if (self) self->readExportAnswer(output, run, dest, resumed, staged);
        });
}

void ExportRunFlow::readExportAnswer(const QString& output, const PausedExport& run,
                                     const Dest& dest, bool resumed, int staged) {
    // Looked at before the answer's text, which is then ignored whatever it says. The flag is
    // cleared at once so that the next run does not inherit it.
    if (outlookClosedStop_) {
        outlookClosedStop_ = false;
        const QString text = model_.notRunning();
        if (staged > 0) {
            keepPaused(run, QStringLiteral("outlook"), staged);
        } else {
            // An error already on screen is kept, not replaced by the general text.
            if (!model_.errorText()) model_.setErrorText(text);
            discardRun(run);
        }
        return;
    }

    if (output == QLatin1String("CANCELLED")) {
        const bool disk = diskStop_;
        diskStop_ = false;
        Log::i(QStringLiteral("export: oprit (anulat") +
               (disk ? QStringLiteral(", spațiu pe disc sub rezervă") : QString()) + u')');
        if (disk) {
            const QString key = QStringLiteral("exp.diskLow");
            model_.setErrorText(model_.fail(key, ErrCode::exportFailure(key)));
        }
        // With nothing staged there is nothing to resume. With 40 files staged, a disk stop keeps
        // them and so does cancelling a resumed run, while cancelling a first run throws them
        // away.
        if (staged == 0)
            discardRun(run);
        else if (disk)
            keepPaused(run, QStringLiteral("disk"), staged);
        else if (resumed)
            keepPaused(run, QStringLiteral("cancel"), staged);
        else
            discardRun(run);
        return;
    }

    Log::i(QStringLiteral("export: motor întors «") +
           Privacy::scrub(output.trimmed().left(loggedAnswerLength)) + QStringLiteral("»"));
    std::optional<QString> failure = model_.engineError(output);
    // An answer that is neither a known engine error nor starts with OK counts as a failure too,
    // so only an OK answer reaches the parser below.
    if (!failure && !output.startsWith(QLatin1String("OK"))) failure = model_.unexpected(output);
    if (failure) {
        model_.setErrorText(failure);
        if (staged > 0)
            keepPaused(run, QStringLiteral("error"), staged);
        else
            discardRun(run);
        return;
    }

    const ExportAnswer a = ExportAnswer::parse(output);
    // Added before the paused and finished cases part, so the saves of both count toward the
    // session.
    if (const auto spent = a.savesSpent()) OutlookSession::add(*spent);
    Log::i(QStringLiteral("export: mesaje=%1 erori=%2 parțiale=%3 în domeniu=%4 oprire=%5 "
                          "pauză=%6 save=%7 source=%8 blocat=%9")
               .arg(a.n)
               .arg(a.errs)
               .arg(a.partialDl)
               .arg(a.scopeTotal)
               .arg(a.abortCode)
               .arg(a.paused ? QStringLiteral("true") : QStringLiteral("false"), orUnknown(a.saves),
                    orUnknown(a.method), orUnknown(a.blocked)));

    PausedExport done = run;
    done.n = a.n;
    done.errs = a.errs;
    done.partialDl = a.partialDl;
    done.scopeTotal = a.scopeTotal;
    if (!a.paused) {
        finalizeExport(done, dest, a.abortCode);
        return;
    }
    done.phase.reset();
    done.reason = a.clientClosed ? std::optional<QString>(QStringLiteral("outlook")) : std::nullopt;
    done.outlookLaunch = OutlookSession::launch().value_or(0);
    // Set only when the answer has at least nine fields and this one is "1"; otherwise it stays
    // unset, not false.
    done.blocked =
        a.fields >= 9 && a.blocked == QLatin1String("1") ? std::optional<bool>(true) : std::nullopt;
    // A client that refuses saves stays refusing until it is restarted.
    if (done.blocked) OutlookSession::markExhausted();
    setPaused(done);
    done.save();
    setResuming(false);
    model_.setStep(Step::exportPaused);
}

void ExportRunFlow::keepPaused(const PausedExport& run, const QString& reason, int staged) {
    PausedExport kept = run;
    kept.phase.reset();
    kept.reason = reason;
    kept.quit = *quitting_;
    // The count never drops: a run recorded with 120 messages and 100 staged files keeps 120,
    // while 150 staged files raise it to 150.
    kept.n = std::max(kept.n, staged);
    setPaused(kept);
    kept.save();
    Log::i(QStringLiteral("export: pus în pauză, motiv=") + reason + QStringLiteral(" · ") +
           QString::number(kept.n) + QStringLiteral(" fișiere păstrate"));
    model_.setStep(Step::exportPaused);
}

void ExportRunFlow::noteQuit() {
    *quitting_ = true;
    std::optional<PausedExport> record = PausedExport::load();
    // Works on the saved record, not the one in the flow. A record with a phase, or one already
    // marked, is left as it is.
    if (!record || !record->phase || record->quit) return;
    record->quit = true;
    Log::i(QStringLiteral("export: oprit la ieșirea din aplicație"));
    record->save(); // without it the next start tells of an unexpected stop
}

void ExportRunFlow::discardRun(const PausedExport& run) {
    forgetRun(run);
    model_.setStep(Step::exportPick);
}

void ExportRunFlow::forgetRun(const PausedExport& run) {
    // A large staging folder must not hold the screen while it goes; only our own staging
    // copies are ever removed.
    const QString root = run.stagingRoot;
    platform::offMain(
        nullptr,
        [root] {
            // Both removals run before their results are joined, so a failure on the first does
            // not skip the quarantine folder.
            const bool staged = Exporter::removeStagingCopy(root);
            const bool quarantined = Exporter::removeStagingCopy(Reconcile::quarantineDir(root));
            return staged && quarantined;
        },
        [](bool) {}); // what stays behind is found later as an orphaned copy
    // Does not wait for the removal: the run is forgotten at once, even if its files take long to
    // go.
    clearPaused();
}

void ExportRunFlow::clearPaused() {
    setPaused(std::nullopt);
    setResuming(false);
    State::set(QStringLiteral("pausedExport"), {});
}
