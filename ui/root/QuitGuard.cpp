/*
 * Intercepts the main window's close event and decides whether it goes through, closes the other
 * windows too, or is held back for a question. The answer arrives later through a callback, so the
 * flags here carry the state between the event and the answer. While a question is open, changes
 * in the running work can reword it.
 */
#include "ui/root/QuitGuard.h"

#include "freespace/RestoreActivity.h"
#include "freespace/RestoreRun.h"
#include "model/Model.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

namespace {

// The values are positions in the button list built by question(), so both must keep the same
// order.
enum Answer { stay = 0, quitAnyway = 1 };

} // namespace

QuitGuard::QuitGuard(QWindow& mainWindow, Model& model, Quit quit)
    : window_(&mainWindow), model_(&model), quit_(std::move(quit)) {
    // Calling an empty std::function would throw.
    if (!quit_) quit_ = [] { QCoreApplication::quit(); };
    mainWindow.installEventFilter(this);
    // Queued: a restore's phase changes before its pass is registered as running.
    connect(&model, &Model::isBusyChanged, this, &QuitGuard::reword, Qt::QueuedConnection);
    connect(&RestoreRun::shared(), &RestoreRun::phaseChanged, this, &QuitGuard::reword,
            Qt::QueuedConnection);
}

QuitGuard::~QuitGuard() {
    // The pointer is null if the window was destroyed first.
    if (window_) window_->removeEventFilter(this);
}

bool QuitGuard::mustAsk(const Model& model) {
    // The restore screen stays after its pass ended; only a pass under way runs.
    return model.busyBesidesRestore() || RestoreActivity::isActive();
}

bool QuitGuard::eventFilter(QObject* watched, QEvent* event) {
    // Once quitting is confirmed, further close events pass without a new question.
    if (watched != window_ || event->type() != QEvent::Close || leaving_) return false;
    if (!model_ || !mustAsk(*model_)) {
        closeOthers();
        return false;
    }
    // Ignoring keeps the window open, and returning true below keeps the event from reaching it.
    event->ignore();
    ask();
    return true;
}

platform::Alert QuitGuard::question() const {
    // Needs a live model; both callers have checked it before they get here.
    const bool running = mustAsk(*model_);
    platform::Alert alert;
    alert.style = platform::Alert::Style::warning;
    alert.title =
        model_->t(running ? QStringLiteral("close.title") : QStringLiteral("close.ended"));
    alert.text =
        model_->t(running ? QStringLiteral("close.body") : QStringLiteral("close.ended.body"));
    alert.buttons = {
        model_->t(QStringLiteral("close.stay")),
        model_->t(running ? QStringLiteral("close.quit") : QStringLiteral("close.ended.quit"))};
    return alert;
}

void QuitGuard::ask() {
    // Another close attempt while the question is open does not stack a second one.
    if (asking_) return;
    asking_ = true;
    // eventFilter() asks only when work is running, so the first wording is the one for running
    // work.
    askedRunning_ = true;
    reword_ = platform::alerts().showRewordable(
        question(), [guard = QPointer<QuitGuard>(this)](const platform::AlertAnswer& answer) {
            if (!guard) return;
            // Cleared before the button is looked at, so a later close can ask again after "stay".
            guard->asking_ = false;
            guard->reword_ = nullptr;
            if (answer.button != quitAnyway) return; // nothing stops, nothing closes
            if (guard->model_) guard->model_->cancelAll();
            guard->closeOthers();
            // Set before quitting, which may send the main window another close event.
            guard->leaving_ = true;
            guard->quit_();
        });
}

void QuitGuard::reword() {
    // Acts only when the running state has flipped since the last wording, so unrelated signals do
    // not touch the open question.
    if (!asking_ || !reword_ || !model_ || mustAsk(*model_) == askedRunning_) return;
    askedRunning_ = !askedRunning_;
    reword_(question());
}

void QuitGuard::closeOthers() {
    // Hidden windows are skipped, and so are those with a transient parent, which belong to
    // another window.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != window_ && window->isVisible() && !window->transientParent()) window->close();
}
