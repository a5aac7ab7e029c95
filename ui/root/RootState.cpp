#include "ui/root/RootState.h"

#include <cmath>

void RootState::setLayoutHeight(double height) {
    layoutHeight_ = height;
    emit stateChanged();
}

QString RootState::screenFor(Step step, bool restoring) {
    if (restoring) return QStringLiteral("RestoreScreen");
    switch (step) {
    case Step::home:
        return QStringLiteral("HomeView");
    case Step::pickAccounts:
        return QStringLiteral("AccountPickView");
    case Step::scanning:
        return QStringLiteral("ScanProgressView");
    case Step::ready:
        return QStringLiteral("ReadyView");
    case Step::done:
        return QStringLiteral("DoneView");
    case Step::exportPick:
        return QStringLiteral("ExportView");
    case Step::exportWhere:
        return QStringLiteral("ExportWhereView");
    case Step::exportDone:
        return QStringLiteral("ExportDoneView");
    case Step::exportPaused:
        return QStringLiteral("ExportPausedView");
    case Step::applying:
    case Step::exporting:
    case Step::working:
        break;
    }
    return QStringLiteral("ProgressScreen");
}

int RootState::widthFor(AppMode mode) {
    return mode == AppMode::pro ? 1180 : 900;
}

bool RootState::insetDiffers(double stored, double measured) {
    return !(std::abs(stored - measured) <= 0.5);
}

QString RootState::screen() const {
    return model_ ? screenFor(model_->step(), model_->restoring()) : QString();
}

int RootState::windowWidth() const {
    return widthFor(model_ ? model_->mode() : AppMode::standard);
}

double RootState::windowHeight() const {
    return layoutHeight_ - (model_ ? model_->titlebarInset() : 0);
}

int RootState::trailingPadding() const {
    return model_ && model_->mode() == AppMode::pro && model_->step() == Step::ready ? 0 : 40;
}

bool RootState::confirmation() const {
    return model_ && model_->step() == Step::ready && model_->confirmingApply();
}

QString RootState::toast() const {
    return model_ ? model_->toast().value_or(QString()) : QString();
}

QString RootState::progressTitle() const {
    if (!model_) return {};
    switch (model_->step()) {
    case Step::applying:
        return model_->t(QStringLiteral("apply.title"));
    case Step::exporting:
        return model_->phaseText().isEmpty() ? model_->t(QStringLiteral("exp.running"))
                                             : model_->phaseText();
    case Step::working:
        return model_->workingTitle();
    default:
        return {};
    }
}

QString RootState::progressNote() const {
    if (!model_) return {};
    switch (model_->step()) {
    case Step::applying:
        return model_->t(QStringLiteral("apply.noteUndo"));
    case Step::exporting:
        return model_->t(QStringLiteral("apply.note"));
    case Step::working:
        return model_->workingNote();
    default:
        return {};
    }
}

bool RootState::progressCancelable() const {
    if (!model_) return false;
    return model_->step() != Step::working || model_->workingCancelable();
}

QString RootState::animFor(Step step, std::optional<DestKind> dest) {
    switch (step) {
    case Step::applying:
        return QStringLiteral("stamps");
    case Step::working:
        return QStringLiteral("envelope");
    case Step::exporting:
        break;
    default:
        return {};
    }
    switch (dest.value_or(DestKind::custom)) {
    case DestKind::icloud:
        return QStringLiteral("export-icloud");
    case DestKind::cloud:
        return QStringLiteral("export-cloud");
    case DestKind::network:
        return QStringLiteral("export-network");
    case DestKind::external:
        return QStringLiteral("export-external");
    case DestKind::documents:
        return QStringLiteral("export-documents");
    case DestKind::custom:
        break;
    }
    return QStringLiteral("export-custom");
}

QString RootState::progressAnim() const {
    if (!model_) return {};
    const std::optional<Dest> dest =
        model_->step() == Step::exporting ? model_->selectedDest() : std::nullopt;
    return animFor(model_->step(), dest ? std::optional(dest->kind) : std::nullopt);
}

void RootState::reportInset(double inset) {
    if (model_ && insetDiffers(model_->titlebarInset(), inset)) model_->setTitlebarInset(inset);
}
