/*
 * Passes modes between the screens and the model as stored texts; the mode itself stays in the
 * model, and one connection relays its changes.
 */
#include "ui/shell/WorkingMode.h"

void WorkingMode::setModel(Model* model) {
    if (model == model_) return;
    disconnect(watch_);
    model_ = model;
    if (model_) watch_ = connect(model_, &Model::modeChanged, this, &WorkingMode::modeChanged);
    emit modelChanged();
    // The new model may be in another mode, and without a model the mode reads as standard, so it
    // has to be read again.
    emit modeChanged();
}

QString WorkingMode::mode() const {
    return rawValue(model_ ? model_->mode() : AppMode::standard);
}

QStringList WorkingMode::modes() {
    QStringList out;
    for (AppMode m : {AppMode::standard, AppMode::advanced, AppMode::pro})
        out << rawValue(m);
    return out;
}

QString WorkingMode::name(const QString& mode) const {
    return model_ ? model_->t(QStringLiteral("mode.") + mode) : QString();
}

// For "pro", {m} is filled with the translated text of the key "mode.pro".
QString WorkingMode::withName(const QString& key, const QString& mode) const {
    return model_ ? model_->t(key, {{QStringLiteral("m"), name(mode)}}) : QString();
}

void WorkingMode::choose(const QString& mode) {
    if (const std::optional<AppMode> m = appModeFromRaw(mode); m && model_) model_->setMode(*m);
}

void WorkingMode::openAbout() {
    if (model_) model_->goTab(NavTab::about);
}
