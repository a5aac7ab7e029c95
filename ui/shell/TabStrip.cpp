#include "ui/shell/TabStrip.h"

void TabStrip::setModel(Model* model) {
    if (model == model_) return;
    for (const auto& c : std::as_const(watch_))
        disconnect(c);
    watch_.clear();
    model_ = model;
    if (model_) {
        watch_ << connect(model_, &Model::changed, this, &TabStrip::stateChanged)
               << connect(model_->cleanup(), &CleanupModel::workingChanged, this,
                          &TabStrip::stateChanged);
    }
    emit modelChanged();
    emit stateChanged();
}

QStringList TabStrip::tabs() {
    QStringList out;
    for (NavTab t : {NavTab::scan, NavTab::automation, NavTab::exportTab, NavTab::cleanup,
                     NavTab::history, NavTab::about})
        out << rawValue(t);
    return out;
}

QString TabStrip::active() const {
    return model_ ? rawValue(model_->activeTab()) : QString();
}

bool TabStrip::rule(Step step, bool cleanupWorking, bool restoring) {
    return (step == Step::home || step == Step::ready) && !cleanupWorking && !restoring;
}

bool TabStrip::usable() const {
    return model_ && rule(model_->step(), model_->cleanup()->working(), model_->restoring());
}

QString TabStrip::title(const QString& tab) const {
    return model_ ? model_->t(QStringLiteral("tab.") + tab) : tab;
}

void TabStrip::go(const QString& tab) {
    if (const std::optional<NavTab> t = navTabFromRaw(tab); t && model_) model_->goTab(*t);
}
