/*
 * Takes a run's staged messages through checking, packing and copying, then records the export or
 * pauses it again. finalizeExport() saves a record in the phase "finalizing", passes copies of its
 * inputs to FinishExport::run() off the main thread, and handles the result in a completion. On
 * success the finish state is stored first, then recordExport() writes the last-export settings
 * and the history, and the stored record is cleared last. A failure with a kept path and a staging
 * folder still there stays stored as a pause.
 */
#include "engine/Awake.h"
#include "export/ExportAccounts.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/ExportLog.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/State.h"
#include "model/ExportRunFlow.h"
#include "model/FinishExport.h"
#include "model/FinishRecord.h"
#include "model/Model.h"
#include "model/PhasePost.h"
#include "platform/OffMain.h"

#include <QFileInfo>
#include <QPointer>

namespace {

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void ExportRunFlow::finalizeExport(const PausedExport& record, const Dest& dest, int abortCode) {
    Log::i(QStringLiteral("export: finalizare (verificare 1, împachetare, copiere, verificare 2) "
                          "pentru %1 mesaje · zip=%2")
               .arg(record.n)
               .arg(boolText(record.zip)));
    setPaused(std::nullopt);
    setResuming(false);
    finishingPaused_ = false;
    exportedFids_ = record.exportedFids; // recorded with the finished export
    // The record is saved before the work starts, with its phase and abort code set and the old
    // pause reason dropped, so a stop during finishing leaves a record that can be recovered.
    PausedExport running = record;
    running.phase = QStringLiteral("finalizing");
    running.reason.reset();
    running.quit = false;
    running.finalAbort = abortCode;
    running.save();
    Awake::begin(QStringLiteral("Verificare și copiere export Dovane"));

    FinishExport::Args args;
    args.stagingRoot = record.stagingRoot;
    args.name = record.name;
    args.expected = record.n;
    args.engineErrors = record.errs;
    args.partialDownloads = record.partialDl;
    args.scopeTotal = record.scopeTotal;
    args.abortCode = abortCode;
    args.dest = dest;
    args.zip = record.zip;
    args.finish = record.finish;
    FinishExport::Hooks hooks;
    // A guarded pointer, since the hooks travel with the work off the main thread and could
    // outlast the model; it turns null when the model is destroyed.
    const QPointer<Model> shown(&model_);
    hooks.phase = [shown](const QString& key, std::optional<double> p) {
        PhasePost::phase(shown, key, p);
    };
    hooks.progress = [shown](double p) { PhasePost::progress(shown, p); };
    // What finishing has done is stored before each step it cannot take back.
    hooks.note = [running, quitting = quitting_](const FinishState& state) {
        PausedExport noted = running;
        noted.finish = state;
        noted.quit = *quitting;
        return noted.save();
    };
    platform::offMain(
        this, [args, hooks] { return FinishExport::run(args, hooks); },
        [this, running, record, abortCode](const ExportResult& r) {
            Awake::end();
            // Pausing needs all three: an error, a kept path and a staging folder that still
            // exists. Other failures go on below to the finished step, with no history line.
            if (!r.errorKey.isEmpty() && !r.keptPath.isEmpty() &&
                QFileInfo::exists(record.stagingRoot)) {
                PausedExport kept = record;
                kept.finish.reset(); // a failure comes before the rename
                kept.phase.reset();
                // The record passed in dates from before finishing, so the abort code has to be
                // set on this copy too, or the pause could lose it.
                kept.finalAbort = abortCode;
                kept.reason = QStringLiteral("copy");
                kept.quit = *quitting_;
                setPaused(kept);
                kept.save();
                setResuming(false);
                Log::i(QStringLiteral("export: finalizare oprită (%1) · copia temporară se "
                                      "păstrează, exportul rămâne în pauză pentru reluarea "
                                      "copierii")
                           .arg(r.errorKey));
                const QString code = ErrCode::exportFailure(r.errorKey);
                ErrorLog::note(code);
                const QString text = model_.t(r.errorKey, {{QStringLiteral("d"), r.detail}});
                // A text ending in a colon is completed with the path: "X:" with path /p and code
                // C gives "X: /p (label: C)". Other texts are built by codeText() from the key and
                // code alone.
                model_.setErrorText(text.endsWith(u':')
                                        ? text + u' ' + r.keptPath + QStringLiteral(" (") +
                                              model_.t(QStringLiteral("err.code")) +
                                              QStringLiteral(": ") + code + u')'
                                        : model_.codeText(r.errorKey, code));
                model_.health()->refreshStatus();
                model_.setStep(Step::exportPaused);
                return;
            }
            Log::i(QStringLiteral("export: finalizat ok=%1 parțial=%2 fișiere=%3 invalide=%4 "
                                  "lipsă=%5 erori motor=%6 cod=%7")
                       .arg(boolText(r.ok), boolText(r.partial))
                       .arg(r.files)
                       .arg(r.invalid)
                       .arg(r.unaccounted)
                       .arg(r.engineErrors)
                       .arg(r.errorKey.isEmpty() ? QStringLiteral("-") : r.errorKey));
            if (!r.errorKey.isEmpty())
                ErrorLog::note(ErrCode::exportFailure(r.errorKey));
            else if (r.partial)
                ErrorLog::note(ErrCode::exportPartial);
            ExportResult shown = r;
            // The record is cleared only once the export is recorded, and the recording is
            // stored first, so a stop anywhere here records the export once.
            if (r.errorKey.isEmpty()) {
                // As far as finishing noted it (read as stored: the destination is not asked,
                // it may be a slow volume); the accounts as chosen when the export began.
                const std::optional<PausedExport> stored =
                    PausedExport::fromJson(State::get(QStringLiteral("pausedExport")).toUtf8());
                FinishState judged =
                    stored && stored->finish ? *stored->finish : FinishExport::judged(r);
                judged.dest = r.dest;
                // A state already at the recording step keeps its accounts, so a repeated
                // recording uses the same list. Otherwise the accounts saved with the run come
                // first, and the current selection serves only when the record has none.
                if (judged.step != FinishState::Step::recording)
                    judged.accounts =
                        record.accounts.isEmpty() ? selectedAccounts() : record.accounts;
                PausedExport recording = running;
                recording.finish = FinishRecord::begin(judged);
                recording.save();
                shown.notInHistory = !recordExport(r, model_.prettyPath(r.dest), *recording.finish);
            }
            setExportResult(shown);
            setPaused(std::nullopt);
            setResuming(false);
            State::set(QStringLiteral("pausedExport"), QString());
            FinishExport::reached(FinishExport::Point::recordCleared);
            model_.health()->refreshStatus();
            model_.setStep(Step::exportDone);
        });
}

// Items without an account are skipped and repeats dropped: selected items of A, B, A give A, B.
// launchChosen() saves this list in the run's record.
QStringList ExportRunFlow::selectedAccounts() const {
    QStringList accounts;
    for (const ExportItem& item : exportItems())
        if (item.selected && !item.acc.isEmpty() && !accounts.contains(item.acc))
            accounts.append(item.acc);
    return accounts;
}

bool ExportRunFlow::recordExport(const ExportResult& r, const QString& destTitle,
                                 const FinishState& once) {
    // A failed export has no history line to write, so true here means that nothing is missing.
    if (!r.errorKey.isEmpty()) return true;
    State::set(QStringLiteral("lastExportAt"), History::stamp());
    State::set(QStringLiteral("lastExportCount"), QString::number(r.files));
    State::set(QStringLiteral("lastExportDest"), destTitle);
    State::set(QStringLiteral("lastExportRoot"), r.dest);
    State::set(QStringLiteral("lastExportOk"), r.ok ? QStringLiteral("1") : QStringLiteral("0"));
    // An abort adds one whatever its code: 2 engine errors, 1 partial download, 0 unaccounted and
    // abort code 5 store 4.
    State::set(QStringLiteral("lastExportEngineErrors"),
               QString::number(r.engineErrors + r.partialDownloads + r.unaccounted +
                               (r.abortCode != 0 ? 1 : 0)));
    const QStringList accounts =
        once.accounts.isEmpty() ? ExportAccounts::fromDisk(r.dest) : once.accounts;
    const bool inHistory = FinishRecord::history(
        once, r.ok ? QStringLiteral("export") : QStringLiteral("exportBad"),
        QString::number(r.files), destTitle, r.dest, accounts.join(QStringLiteral(", ")));
    if (!inHistory) Log::i(QStringLiteral("Istoricul nu a putut fi scris: export ") + r.dest);
    FinishExport::reached(FinishExport::Point::historyWritten);
    // An export by category is launched without folder items, so its list is empty and this step
    // is skipped.
    if (!exportedFids_.isEmpty()) FinishRecord::exports(once, exportedFids_, r.files);
    return inHistory;
}
