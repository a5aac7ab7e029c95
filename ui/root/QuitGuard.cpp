#include "ui/root/QuitGuard.h"

#include "freespace/RestoreActivity.h"
#include "model/Model.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace {

enum Answer { stay = 0, quitAnyway = 1 };

} // namespace

QuitGuard::QuitGuard(QWindow& mainWindow, Model& model, Quit quit)
    : window_(&mainWindow), model_(&model), quit_(std::move(quit)) {
    if (!quit_) quit_ = [] { QCoreApplication::quit(); };
    mainWindow.installEventFilter(this);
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
    platform::alerts().show(
        alert, [guard = QPointer<QuitGuard>(this)](const platform::AlertAnswer& answer) {
            if (!guard) return;
            guard->asking_ = false;
            if (answer.button != quitAnyway) return; // nothing stops, nothing closes
            if (guard->model_) guard->model_->cancelAll();
            guard->closeOthers();
            guard->leaving_ = true;
            guard->quit_();
        });
}

void QuitGuard::closeOthers() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != window_ && window->isVisible() && !window->transientParent()) window->close();
}
