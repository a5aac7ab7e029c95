/*
 * Words the paused export from the flow's optional PausedExport and hands the three ways on back
 * to the flow. reread() also copes with no pause at all: the saved count is then 0 and the total
 * "?". The actions go by the resuming_ copy that reread() took last.
 */
#include "ui/exportrun/ExportPausedState.h"

#include "model/ExportRunFlow.h"
#include "model/Model.h"
#include "platform/Alerts.h"

#include <QPointer>

QList<QMetaObject::Connection> ExportPausedState::follow(Model& model) {
    ExportRunFlow* run = model.exportRun();
    const auto again = [this] { reread(); };
    return {
        connect(run, &ExportRunFlow::pausedChanged, this, again),
        connect(run, &ExportRunFlow::resumingChanged, this, again),
        connect(&model, &Model::errorTextChanged, this, again),
    };
}

void ExportPausedState::reread() {
    const Model* m = model();
    if (!m) return;
    const ExportRunFlow& run = *m->exportRun();
    const std::optional<PausedExport>& p = run.paused();
    const QString saved = m->num(p ? p->n : 0);
    // Either one is enough to get in here, so the reason is dereferenced below only when quit is
    // false and a reason must be set.
    if (p && (p->reason || p->quit)) {
        // Whatever else it led to, a quit is why the export stopped.
        const QString reason = p->quit ? QStringLiteral("quit") : *p->reason;
        // The reason is the end of the text key: a quit looks up exp.pause.r.quit, so a new reason
        // needs a text under that prefix.
        reasonText_ = m->t(QStringLiteral("exp.pause.r.") + reason, {{QStringLiteral("n"), saved}});
    } else {
        const QString total = p && p->scopeTotal >= 1 ? m->num(p->scopeTotal) : QStringLiteral("?");
        reasonText_ = m->t(QStringLiteral("exp.pause.body"),
                           {{QStringLiteral("n"), saved}, {QStringLiteral("t"), total}});
    }
    blockedNote_ = p && p->blocked.value_or(false)
                       ? m->t(QStringLiteral("exp.pause.blocked"), {{QStringLiteral("n"), saved}})
                       : QString();
    // After a failed copy everything is saved and checked: only the copy is missing.
    offersFinish_ = !(p && p->reason == QLatin1String("copy"));
    resuming_ = run.resuming();
    continueTitle_ = resuming_ ? QStringLiteral("…") : m->t(QStringLiteral("exp.pause.continue"));
    errorText_ = m->errorText().value_or(QString());
    emit stateChanged();
}

QString ExportPausedState::discardQuestion() const {
    const Model* m = model();
    if (!m) return {};
    const auto& p = m->exportRun()->paused();
    return m->t(QStringLiteral("exp.pause.discardAsk"),
                {{QStringLiteral("n"), m->num(p ? p->n : 0)}});
}

void ExportPausedState::continueExport() {
    if (model() && !resuming_) model()->exportRun()->resumeExport();
}

void ExportPausedState::finishNow() {
    if (model() && !resuming_) model()->exportRun()->finishPausedExport();
}

void ExportPausedState::confirmDiscard() {
    if (!model() || resuming_) return;
    platform::Alert alert;
    alert.style = platform::Alert::Style::warning;
    alert.title = model()->t(QStringLiteral("exp.pause.discard"));
    alert.text = discardQuestion();
    // Button 0 discards and button 1 cancels. The destructive mark, the return button and the
    // check in the callback all count on this order.
    alert.buttons = {alert.title, model()->t(QStringLiteral("nav.cancel"))};
    alert.firstDestructive = true;
    alert.returnButton = 0;
    // The answer may come after the model is gone; the pointer is then null and nothing happens.
    // The callback does not capture this object, so it may go earlier too.
    QPointer<Model> m(model());
    platform::alerts().show(alert, [m](const platform::AlertAnswer& answer) {
        if (m && answer.button == 0) m->exportRun()->discardPausedExport();
    });
}
