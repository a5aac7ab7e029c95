/*
 * Saves the label plan, runs the engine's "apply" on it and turns the answer into results for the
 * screen. applyLabels() leads to runApplyEngine(), whose callback takes one of three ways: a
 * cancelled run, a refusal, or an answer that readApplyAnswer() goes through line by line. Each
 * way moves on from the applying step: to home, to done, or into the recovery of an interrupted
 * run.
 */
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Saturating.h"
#include "foundation/State.h"
#include "foundation/TableReading.h"
#include "model/LabelingFlow.h"
#include "model/Model.h"

#include <QPointer>

#include <algorithm>
#include <climits>

namespace {

using Saturating::addTo;

// Engine counts are shown within int.
int shown(qint64 sum) {
    return int(std::clamp<qint64>(sum, INT_MIN, INT_MAX));
}

} // namespace

// An answer with neither an "OK" line nor a result row did not do what was asked, even though the
// engine reported no error; it comes back as an error text.
std::optional<QString> LabelingFlow::silentFailure(const QString& answer, bool anyResultLine) {
    const QStringList lines = Tables::splitLines(answer);
    const bool ok = std::any_of(lines.begin(), lines.end(),
                                [](const QString& l) { return l.startsWith(QLatin1String("OK")); });
    if (ok || anyResultLine) return std::nullopt;
    return model_.unexpected(answer);
}

void LabelingFlow::applyLabels() {
    setConfirmingApply(false);
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    // Written before the engine starts, so the choice stays even when the run is refused. A table
    // that could not be read is never rewritten (its stored rules would be lost), and a choice
    // that could not be saved never runs the engine on the old table.
    const std::optional<QList<ConfigRow>> stored = Config::load();
    if (!stored) {
        model_.setErrorText(model_.t(QStringLiteral("err.configRead")));
        return;
    }
    // The new rows are merged into the stored ones, which is why the table had to be read first.
    if (!model_.automation()->saveConfig(plan().configRows(*stored))) {
        model_.setErrorText(model_.t(QStringLiteral("err.configWrite")));
        return;
    }
    // Set once, on the first run whose table was saved; later runs keep that time.
    if (State::get(QStringLiteral("firstRun")).isEmpty())
        State::set(QStringLiteral("firstRun"), History::stamp());
    runApplyEngine();
}

void LabelingFlow::runApplyEngine() {
    model_.setStep(Step::applying);
    model_.setProgress(0.0);
    model_.setProgressLabel({});
    model_.startPolling();
    engine().run({QStringLiteral("apply"), Paths::progress()},
                 [self = QPointer<LabelingFlow>(this)](const QString& answer) {
                     if (!self) return;
                     // Polling stops before the answer is sorted out, so no branch has to remember
                     // it.
                     self->model_.stopPolling();
                     if (answer == QLatin1String("CANCELLED")) {
                         self->afterCancel();
                     } else if (const auto refusal = self->model_.engineError(answer)) {
                         self->model_.setErrorText(refusal);
                         self->model_.health()->refreshStatus();
                         self->model_.setStep(Step::home);
                     } else {
                         self->readApplyAnswer(answer);
                     }
                 });
}

void LabelingFlow::readApplyAnswer(const QString& answer) {
    qint64 labelledNow = 0;
    qint64 errorsNow = 0;
    QStringList texts;
    QStringList accounts;
    QList<ApplyResult> rows;
    for (const QString& line : Tables::splitLines(answer)) {
        // The number passed along counts accepted rows only, so lines that are not results leave
        // no gaps.
        const auto row = ApplyResult::fromLine(line, int(rows.size()));
        if (!row) continue;
        // The count in the text stays as the engine wrote it.
        const QString written = line.section(u'\t', 2, 2);
        if (row->kind == ApplyResult::Kind::ok) {
            addTo(labelledNow, row->added);
            addTo(errorsNow, row->errs);
            texts.append(row->folder + QStringLiteral(": +") + written);
        } else {
            // A failed folder counts as one error, while a successful one adds its own count. With
            // 40 added and 2 errors in one folder and a failure in the next, the result is 40
            // labelled and 3 errors.
            addTo(errorsNow, 1);
            texts.append(row->folder + QStringLiteral(": ⚠︎ ") + written);
        }
        // Texts, accounts and rows grow together, so one position means the same folder in all
        // three.
        accounts.append(row->acc);
        rows.append(*row);
    }
    // Asked before anything is stored, so a failed run leaves the former results in place.
    if (const auto failure = silentFailure(answer, !rows.isEmpty())) {
        model_.setErrorText(failure);
        model_.health()->refreshStatus();
        model_.setStep(Step::home);
        return;
    }
    setLabelled(shown(labelledNow));
    setErrorCount(shown(errorsNow));
    setResults(texts);
    setResultAccounts(accounts);
    setResultRows(rows);
    model_.health()->refreshStatus();
    // The step changes last, when the results it shows are already set.
    model_.setStep(Step::done);
}

void LabelingFlow::afterCancel() {
    History::append(QStringLiteral("canceled"), QStringLiteral("apply"));
    model_.health()->refreshStatus();
    // The answer comes through a callback, so the step stays at applying until it is known whether
    // the cancelled run left work to recover.
    model_.automation()->checkInterrupted([self = QPointer<LabelingFlow>(this)](bool interrupted) {
        if (!self) return;
        if (interrupted)
            self->model_.automation()->recoverInterrupted(); // the step is left to the recovery
        else
            self->model_.setStep(Step::home);
    });
}
