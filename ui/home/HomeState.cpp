#include "ui/home/HomeState.h"

#include <QVariantMap>

QString HomeState::pageFor(NavTab tab, AppMode mode, HomePage homePage) {
    switch (tab) {
    case NavTab::scan:
        return mode == AppMode::pro ? QStringLiteral("ProOverview") : QStringLiteral("StartView");
    case NavTab::automation:
        return QStringLiteral("AutomationScreen");
    case NavTab::exportTab:
        return QStringLiteral("ExportPage");
    case NavTab::cleanup:
        return QStringLiteral("CleanupScreen");
    case NavTab::history:
        return QStringLiteral("HistoryScreen");
    case NavTab::about:
        break;
    }
    return homePage == HomePage::diagnosis ? QStringLiteral("DiagnosisPage")
                                           : QStringLiteral("AboutScreen");
}

bool HomeState::sidePanelFor(AppMode mode, NavTab tab, HomePage homePage) {
    return mode == AppMode::pro && tab != NavTab::scan &&
           !(tab == NavTab::about && homePage == HomePage::diagnosis);
}

QList<Attn> HomeState::filteredAttention(const QList<Attn>& items, NavTab tab) {
    const bool scanTabs = tab == NavTab::scan || tab == NavTab::automation;
    QList<Attn> kept;
    for (const Attn& item : items)
        if (item.id != QLatin1String("noscan") || scanTabs) kept << item;
    return kept;
}

bool HomeState::updateStripFor(const std::optional<UpdateInfo>& update, const QString& laterFor) {
    return update && update->latest != laterFor;
}

QString HomeState::tab() const {
    return model_ ? rawValue(model_->tab()) : QString();
}

QString HomeState::page() const {
    return model_ ? pageFor(model_->tab(), model_->mode(), model_->homePage()) : QString();
}

bool HomeState::sidePanel() const {
    return model_ && sidePanelFor(model_->mode(), model_->tab(), model_->homePage());
}

QVariantList HomeState::attention() const {
    QVariantList out;
    if (!model_) return out;
    for (const Attn& item : filteredAttention(model_->attention(), model_->tab()))
        out << QVariantMap{{QStringLiteral("id"), item.id},
                           {QStringLiteral("text"), item.text},
                           {QStringLiteral("actionTitle"), item.actionTitle.value_or(QString())}};
    return out;
}

bool HomeState::updateStrip() const {
    return model_ && updateStripFor(model_->update(), model_->updateLaterFor());
}

QString HomeState::message() const {
    if (!model_ || model_->tab() == NavTab::scan) return {};
    return model_->message().value_or(QString());
}

QString HomeState::errorText() const {
    if (!model_ || model_->tab() == NavTab::scan) return {};
    return model_->errorText().value_or(QString());
}

bool HomeState::actionBar() const {
    return model_ && model_->tab() != NavTab::about;
}
