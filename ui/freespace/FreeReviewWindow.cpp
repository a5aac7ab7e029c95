#include "ui/freespace/FreeReviewWindow.h"

#include "model/Model.h"

FreeReviewWindow::FreeReviewWindow(QQmlEngine& engine, Model& model, QObject* parent)
    : QObject(parent),
      window_(engine, QUrl(QStringLiteral("qrc:/Dovane/Ui/freespace/FreeReviewWindow.qml")),
              QSize(1180, 800)),
      model_(&model) {
    connect(&window_, &SecondWindow::closing, this, &FreeReviewWindow::closing);
    Ui::secondWindows().review = this;
}

FreeReviewWindow::~FreeReviewWindow() {
    if (Ui::secondWindows().review == this) Ui::secondWindows().review = nullptr;
}

void FreeReviewWindow::show() {
    if (!model_) return;
    cleanup_ = model_->cleanup();
    window_.show();
}

void FreeReviewWindow::close() {
    window_.close();
}

void FreeReviewWindow::closing() {
    // After a confirmed Delete the stage is already running: the run goes on.
    if (cleanup_ && cleanup_->stage() == CleanupModel::Stage::review) cleanup_->resetFlow();
}
