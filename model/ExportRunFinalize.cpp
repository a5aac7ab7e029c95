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
    exportedFids_ = record.exportedFids; // recorded with the finished export
    PausedExport running = record;
    running.phase = QStringLiteral("finalizing");
    running.reason.reset();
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
    FinishExport::Hooks hooks;
    const QPointer<Model> shown(&model_);
    hooks.phase = [shown](const QString& key, std::optional<double> p) {
        PhasePost::phase(shown, key, p);
    };
    hooks.progress = [shown](double p) { PhasePost::progress(shown, p); };
    platform::offMain(
        this, [args, hooks] { return FinishExport::run(args, hooks); },
        [this, record, abortCode, dest](const ExportResult& r) {
            Awake::end();
            if (!r.errorKey.isEmpty() && !r.keptPath.isEmpty() &&
                QFileInfo::exists(record.stagingRoot)) {
                PausedExport kept = record;
                kept.phase.reset();
                kept.finalAbort = abortCode;
                kept.reason = QStringLiteral("copy");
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
                model_.setErrorText(text.endsWith(u':')
                                        ? text + u' ' + r.keptPath + QStringLiteral(" (") +
                                              model_.t(QStringLiteral("err.code")) +
                                              QStringLiteral(": ") + code + u')'
                                        : model_.codeText(r.errorKey, code));
                model_.health()->refreshStatus();
                model_.setStep(Step::exportPaused);
                return;
            }
            setPaused(std::nullopt);
            setResuming(false);
            State::set(QStringLiteral("pausedExport"), QString());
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
            setExportResult(r);
            recordExport(r, model_.prettyPath(r.dest.isEmpty() ? dest.path : r.dest));
            model_.health()->refreshStatus();
            model_.setStep(Step::exportDone);
        });
}

void ExportRunFlow::recordExport(const ExportResult& r, const QString& destTitle) {
    if (!r.errorKey.isEmpty()) return;
    State::set(QStringLiteral("lastExportAt"), History::stamp());
    State::set(QStringLiteral("lastExportCount"), QString::number(r.files));
    State::set(QStringLiteral("lastExportDest"), destTitle);
    State::set(QStringLiteral("lastExportRoot"), r.dest);
    State::set(QStringLiteral("lastExportOk"), r.ok ? QStringLiteral("1") : QStringLiteral("0"));
    State::set(QStringLiteral("lastExportEngineErrors"),
               QString::number(r.engineErrors + r.partialDownloads + r.unaccounted +
                               (r.abortCode != 0 ? 1 : 0)));
    QStringList accounts;
    for (const ExportItem& item : exportItems())
        if (item.selected && !item.acc.isEmpty() && !accounts.contains(item.acc))
            accounts.append(item.acc);
    if (accounts.isEmpty()) accounts = ExportAccounts::fromDisk(r.dest);
    History::append(r.ok ? QStringLiteral("export") : QStringLiteral("exportBad"),
                    QString::number(r.files), destTitle, r.dest,
                    accounts.join(QStringLiteral(", ")));
    if (!exportedFids_.isEmpty()) ExportLog::append(exportedFids_, r.files);
}
