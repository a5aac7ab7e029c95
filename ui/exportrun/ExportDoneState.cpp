/*
 * Turns the last ExportResult into the verdict and lines of the done screen. reread() derives
 * every stored member from that one result, so nothing is left over from an earlier export. A
 * non-empty errorKey means failure and decides which lines appear; without it, ok tells full
 * success from an end with problems. The error text is not stored but read from the model on each
 * call, so a change of it needs only stateChanged.
 */
#include "ui/exportrun/ExportDoneState.h"

#include "export/Exporter.h"
#include "foundation/ErrCode.h"
#include "model/ExportRunFlow.h"
#include "model/FileManager.h"
#include "model/Model.h"
#include "ui/kit/Tone.h"

namespace {

// The refusals in a row after which an export stops: fixed in the text, not in the result.
const QString refusalsInARow = QStringLiteral("25");

} // namespace

QList<QMetaObject::Connection> ExportDoneState::follow(Model& model) {
    return {
        connect(model.exportRun(), &ExportRunFlow::exportResultChanged, this, [this] { reread(); }),
        connect(&model, &Model::errorTextChanged, this, &ExportDoneState::stateChanged)};
}

QString ExportDoneState::errorText() const {
    return model() ? model()->errorText().value_or(QString()) : QString();
}

void ExportDoneState::reread() {
    const Model* m = model();
    if (!m) return;
    const ExportResult& r = m->exportRun()->exportResult();
    const bool failed = !r.errorKey.isEmpty();
    const QString files = m->num(r.files);
    if (failed) {
        tone_ = Tone::Err;
        symbol_ = QStringLiteral("xmark");
        title_ = m->withCode(m->t(r.errorKey, {{QStringLiteral("d"), r.detail}}),
                             ErrCode::exportFailure(r.errorKey));
    } else {
        // Without an errorKey the title says finished in both cases; only the tone and the symbol
        // show that ok is false.
        tone_ = r.ok ? Tone::Ok : Tone::Warn;
        symbol_ = r.ok ? QStringLiteral("checkmark") : QStringLiteral("exclamationmark");
        title_ = m->t(QStringLiteral("exp.finished"));
    }

    earlyLine_.clear();
    earlyIsError_ = false;
    // An early end is judged by abortCode alone, so its line can stand beside either verdict. The
    // code finishedEarly is not marked as an error; any other code except 0 is, and its number
    // goes into the text.
    if (r.abortCode == Exporter::finishedEarly) {
        // A total below 1 counts as unknown: 40 files with a scopeTotal of 0 are told as 40 of
        // "?".
        const QString total = r.scopeTotal >= 1 ? m->num(r.scopeTotal) : QStringLiteral("?");
        earlyLine_ = m->t(QStringLiteral("exp.pause.incomplete"),
                          {{QStringLiteral("n"), files}, {QStringLiteral("t"), total}});
    } else if (r.abortCode != 0) {
        const QString key = QStringLiteral("exp.aborted");
        earlyLine_ = m->withCode(m->t(key, {{QStringLiteral("c"), refusalsInARow},
                                            {QStringLiteral("e"), QString::number(r.abortCode)}}),
                                 ErrCode::exportFailure(key));
        earlyIsError_ = true;
    }
    const QString unaccounted = QStringLiteral("exp.unaccounted");
    // This line and the next do not look at the verdict, so they can also appear after a failure.
    // A count below 1 leaves them empty.
    unaccountedLine_ =
        r.unaccounted >= 1
            ? m->withCode(m->t(unaccounted, {{QStringLiteral("n"), m->num(r.unaccounted)}}),
                          ErrCode::exportFailure(unaccounted))
            : QString();
    partialLine_ = r.partialDownloads >= 1
                       ? m->t(QStringLiteral("exp.partialDl"),
                              {{QStringLiteral("n"), m->num(r.partialDownloads)}})
                       : QString();

    // Emptied up front, as the block below fills them only when the export did not fail.
    countLine_.clear();
    problemsLine_.clear();
    bullets_.clear();
    if (!failed) {
        // Only 1 takes the singular word; 0 takes the plural like 2 does.
        countLine_ =
            files + u' ' +
            m->t(r.files == 1 ? QStringLiteral("ch.message1") : QStringLiteral("ch.messages"));
        if (r.ok) {
            countLine_ += QStringLiteral(" · ✓ ") + m->t(QStringLiteral("exp.ok"));
        } else {
            // Shown whenever ok is false, even if both counts below are 0 and no bullet follows.
            problemsLine_ = m->codeText(QStringLiteral("exp.partial"), ErrCode::exportPartial);
            // Plain digits here, without grouping, as the engine counted them.
            if (r.engineErrors >= 1)
                bullets_.append(QStringLiteral("• ") + QString::number(r.engineErrors) + u' ' +
                                m->t(QStringLiteral("exp.missing")));
            if (r.invalid >= 1)
                bullets_.append(QStringLiteral("• ") + QString::number(r.invalid) + u' ' +
                                m->t(QStringLiteral("exp.invalid")));
        }
    }
    historyLine_ = r.notInHistory ? m->t(QStringLiteral("exp.notInHistory")) : QString();
    copyNote_ = !failed && r.files >= 1;
    // A failed export that has a destination still names it and offers to show it. Opening the
    // archive asks for more: no failure and at least one file.
    destLine_ = r.dest.isEmpty() ? QString() : m->prettyPath(r.dest);
    keptLine_ = failed ? r.keptPath : QString();
    archiveRow_ = !failed && !r.dest.isEmpty() && r.files >= 1;
    showsFolder_ = !r.dest.isEmpty();
    emit stateChanged();
}

void ExportDoneState::showFolder() {
    Model* m = model();
    // Asks the result itself, since the path handed on in the next step is taken from there.
    if (!m || m->exportRun()->exportResult().dest.isEmpty()) return;
    FileManager::reveal(*m, {m->exportRun()->exportResult().dest});
}

void ExportDoneState::openArchive() {
    const Model* m = model();
    // Follows the flag set by reread(), so nothing opens when the button is not offered.
    if (m && archiveRow_) m->openArchive(m->exportRun()->exportResult().dest);
}

void ExportDoneState::done() {
    if (model()) model()->setStep(Step::home);
}
