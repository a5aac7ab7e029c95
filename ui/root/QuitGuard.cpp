#include "ui/root/QuitGuard.h"

#include "freespace/RestoreActivity.h"
#include "model/Model.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <utility>

namespace {

enum Answer { stay = 0, quitAnyway = 1 };

} // namespace

QuitGuard::QuitGuard(QWindow& mainWindow, Model& model, Quit quit)
    : window_(&mainWindow), model_(&model), quit_(std::move(quit)) {
    if (!quit_) quit_ = [] { QCoreApplication::quit(); };
    mainWindow.installEventFilter(this);
    connect(&model, &Model::isBusyChanged, this, &QuitGuard::withdrawIfMoot);
}

QuitGuard::~QuitGuard() {
    if (window_) window_->removeEventFilter(this);
}

bool QuitGuard::mustAsk(const Model& model) {
    return model.isBusy() || RestoreActivity::isActive();
}

bool QuitGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::Close || leaving_) return false;
    if (!model_ || !mustAsk(*model_)) {
        closeOthers();
        return false;
    }
    event->ignore();
    ask();
    return true;
}

void QuitGuard::ask() {
    if (asking_) return;
    asking_ = true;
    platform::Alert alert;
    alert.style = platform::Alert::Style::warning;
    alert.title = model_->t(QStringLiteral("close.title"));
    alert.text = model_->t(QStringLiteral("close.body"));
    alert.buttons = {model_->t(QStringLiteral("close.stay")),
                     model_->t(QStringLiteral("close.quit"))};
    withdraw_ = platform::alerts().showWithdrawable(
        alert, [guard = QPointer<QuitGuard>(this)](const platform::AlertAnswer& answer) {
            if (!guard) return;
            guard->asking_ = false;
            guard->withdraw_ = nullptr;
            if (answer.button != quitAnyway) return; // nothing stops, nothing closes
            if (guard->model_) guard->model_->cancelAll();
            guard->closeOthers();
            guard->leaving_ = true;
            guard->quit_();
        });
}

// The work the question was about ended (an export finished while it was open): nothing is left
// to stop, so the question goes and the window stays, showing how the work ended.
void QuitGuard::withdrawIfMoot() {
    if (!asking_ || !model_ || mustAsk(*model_) || !withdraw_) return;
    const platform::Alerts::Withdraw withdraw = std::exchange(withdraw_, nullptr);
    withdraw();
}

void QuitGuard::closeOthers() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != window_ && window->isVisible() && !window->transientParent()) window->close();
}
