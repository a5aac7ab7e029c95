/*
 * Condenses the state of a year count into one of four states, a text and a bar value. Signals
 * wired in follow() lead to reread(), which sets the state and text and then has readProgress()
 * derive the bar from them. The three actions only call the model's run; the fields here change
 * when its signals come back.
 */
#include "ui/exportrun/YearsStripState.h"

#include "model/ExportRunFlow.h"
#include "model/Model.h"

QList<QMetaObject::Connection> YearsStripState::follow(Model& model) {
    ExportRunFlow* run = model.exportRun();
    const auto again = [this] { reread(); };
    return {
        connect(run, &ExportRunFlow::yearsReadingChanged, this, again),
        connect(run, &ExportRunFlow::yearsFailedChanged, this, again),
        connect(run, &ExportRunFlow::exportItemsChanged, this, again),
        connect(run, &ExportRunFlow::activeExportAccChanged, this, again),
        connect(run, &ExportRunFlow::yearDataChanged, this, again),
        // A tick of the progress redraws the bar and its label only.
        connect(&model, &Model::progressChanged, this, [this] { readProgress(); }),
        connect(&model, &Model::progressLabelChanged, this, again),
    };
}

void YearsStripState::reread() {
    const Model* m = model();
    if (!m) return;
    const ExportRunFlow& run = *m->exportRun();
    // Reading is tested before failure, so a count under way is shown even while the failed flag
    // is set.
    if (run.yearsReading()) {
        shown_ = Reading;
        text_ = m->progressLabel().isEmpty() ? m->t(QStringLiteral("exp.yearsReading0"))
                                             : m->t(QStringLiteral("exp.yearsReading"),
                                                    {{QStringLiteral("f"), m->progressLabel()}});
    } else if (run.yearsFailed()) {
        shown_ = Failed;
        text_ = m->t(QStringLiteral("exp.yearsFailed"));
    } else {
        const QString acc = run.activeExportAcc();
        // One folder of the active account with an entry in yearData() is enough for Done: with 1
        // of 5 folders counted, the strip still says so.
        const bool counted = std::any_of(
            run.exportItems().begin(), run.exportItems().end(),
            [&](const ExportItem& i) { return i.acc == acc && run.yearData().contains(i.id); });
        shown_ = counted ? Done : Nothing;
        text_ = counted ? m->t(QStringLiteral("exp.yearsDone")) : QString();
    }
    emit stateChanged();
    // Must follow the assignment of shown_, because the bar value depends on it.
    readProgress();
}

void YearsStripState::readProgress() {
    const Model* m = model();
    // Outside Reading the value is 0, so progress the model reports at other times never reaches
    // the bar.
    const double now = m && shown_ == Reading ? m->progress().value_or(0) : 0;
    if (now == progress_) return;
    progress_ = now;
    emit progressChanged();
}

void YearsStripState::skip() {
    if (model()) model()->exportRun()->cancelYearCounts();
}

void YearsStripState::retry() {
    if (model()) model()->exportRun()->startYearCounts(false);
}

void YearsStripState::readAgain() {
    if (model()) model()->exportRun()->startYearCounts(true);
}
