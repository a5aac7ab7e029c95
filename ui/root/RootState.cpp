/*
 * Derives from the model what the main window shows: the screen's name, the window size, the
 * overlays and the texts and illustration of the progress screen. Nearly everything is computed on
 * reading; only the layout height is kept here. The static functions hold the bare mappings and
 * the members feed them the model's state. Without a model the members fall back to empty texts,
 * false or the standard sizes.
 */
#include "ui/root/RootState.h"

#include <cmath>

QList<QMetaObject::Connection> RootState::follow(Model& m) {
    // The screen, window, confirmation and toast; the progress screens' titles, notes and
    // illustration (which reads the chosen destination).
    return on(&m, qOverload<>(&Model::stepChanged), &Model::restoringChanged, &Model::modeChanged,
              &Model::titlebarInsetChanged, &Model::toastChanged, &Model::phaseTextChanged,
              &Model::workingChanged) +
           on(m.exportRun(), &ExportRunFlow::destsChanged, &ExportRunFlow::destIdChanged) +
           on(m.labeling(), &LabelingFlow::confirmingApplyChanged);
}

void RootState::setLayoutHeight(double height) {
    layoutHeight_ = height;
    // windowHeight() is computed from this value, so its readers have to be told.
    emit stateChanged();
}

QString RootState::screenFor(Step step, bool restoring) {
    // Comes before the step: a restore covers whatever step the model is at.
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
    // Named one by one rather than caught by a default, so a compiler that checks switches can
    // point out a Step that was left out.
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
    // Written as a negation so that NaN counts as different, since comparing with NaN is false. 28
    // against 28.5 is still equal, 28 against 29 is not.
    return !(std::abs(stored - measured) <= 0.5);
}

QString RootState::screen() const {
    return model() ? screenFor(model()->step(), model()->restoring()) : QString();
}

int RootState::windowWidth() const {
    return widthFor(model() ? model()->mode() : AppMode::standard);
}

double RootState::windowHeight() const {
    // A layout height of 760 with an inset of 28 gives 732.
    return layoutHeight_ - (model() ? model()->titlebarInset() : 0);
}

int RootState::trailingPadding() const {
    // Only the ready step in pro mode goes without padding; having no model gives 40 as well.
    return model() && model()->mode() == AppMode::pro && model()->step() == Step::ready ? 0 : 40;
}

bool RootState::confirmation() const {
    // The flag alone is not enough: if it is still set at another step, no confirmation shows.
    return model() && model()->step() == Step::ready && model()->labeling()->confirmingApply();
}

QString RootState::toast() const {
    return model() ? model()->toast().value_or(QString()) : QString();
}

QString RootState::progressTitle() const {
    if (!model()) return {};
    switch (model()->step()) {
    case Step::applying:
        return model()->t(QStringLiteral("apply.title"));
    case Step::exporting:
        // The export's own phase text wins; the general title fills in while that is empty.
        return model()->phaseText().isEmpty() ? model()->t(QStringLiteral("exp.running"))
                                              : model()->phaseText();
    case Step::working:
        return model()->workingTitle();
    default:
        return {};
    }
}

QString RootState::progressNote() const {
    if (!model()) return {};
    switch (model()->step()) {
    case Step::applying:
        return model()->t(QStringLiteral("apply.noteUndo"));
    case Step::exporting:
        return model()->t(QStringLiteral("apply.note"));
    case Step::working:
        return model()->workingNote();
    default:
        return {};
    }
}

bool RootState::progressCancelable() const {
    if (!model()) return false;
    // Only the working step can refuse a cancel. The others answer true, even those that show no
    // progress screen.
    return model()->step() != Step::working || model()->workingCancelable();
}

QString RootState::animFor(Step step, std::optional<DestKind> dest) {
    switch (step) {
    case Step::applying:
        return QStringLiteral("stamps");
    case Step::working:
        return QStringLiteral("envelope");
    case Step::exporting:
        // Exporting is the one step whose illustration depends on the destination, so it goes on
        // to the second switch.
        break;
    default:
        return {};
    }
    // An export without a known destination is drawn as a custom one: exporting with none gives
    // "export-custom".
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
    if (!model()) return {};
    // The destination is looked up only while exporting, as animFor() ignores it at the other
    // steps.
    const std::optional<Dest> dest =
        model()->step() == Step::exporting ? model()->exportRun()->selectedDest() : std::nullopt;
    return animFor(model()->step(), dest ? std::optional(dest->kind) : std::nullopt);
}

void RootState::reportInset(double inset) {
    // Storing the inset changes windowHeight(), so differences of up to half a unit are dropped
    // instead of causing another round of updates.
    if (model() && insetDiffers(model()->titlebarInset(), inset)) model()->setTitlebarInset(inset);
}
