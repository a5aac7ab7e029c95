/*
 * Answers what the home screen shows for the selected tab: its page, side panel, attention items,
 * update strip, messages and action bar. The static functions hold the rules on plain values, and
 * the getters feed them the model's present state. Nothing is cached, and a missing model gives
 * empty or false.
 */
#include "ui/home/HomeState.h"

#include <algorithm>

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
    // The about tab ends up here; the tabs above have returned without looking at homePage, so a
    // stored diagnosis page doesn't change what the export tab opens.
    return homePage == HomePage::diagnosis ? QStringLiteral("DiagnosisPage")
                                           : QStringLiteral("AboutScreen");
}

bool HomeState::sidePanelFor(AppMode mode, NavTab tab, HomePage homePage) {
    // In the pro mode the export tab has the panel and the scan tab has not; the about tab has it
    // until its page becomes diagnosis.
    return mode == AppMode::pro && tab != NavTab::scan &&
           !(tab == NavTab::about && homePage == HomePage::diagnosis);
}

QList<Attn> HomeState::filteredAttention(const QList<Attn>& items, NavTab tab) {
    const bool scanTabs = tab == NavTab::scan || tab == NavTab::automation;
    QList<Attn> kept;
    // Only the "noscan" item depends on the tab; other items pass on any tab, in their given
    // order.
    for (const Attn& item : items)
        if (item.id != QLatin1String("noscan") || scanTabs) kept << item;
    return kept;
}

QList<QMetaObject::Connection> HomeState::follow(Model& m) {
    return on(&m, &Model::tabChanged, &Model::modeChanged, &Model::homePageChanged,
              &Model::messageChanged, &Model::errorTextChanged) +
           on(m.health(), &HealthFlow::attentionChanged, &HealthFlow::showUpdateStripChanged);
}

QString HomeState::tab() const {
    return model() ? rawValue(model()->tab()) : QString();
}

QString HomeState::page() const {
    return model() ? pageFor(model()->tab(), model()->mode(), model()->homePage()) : QString();
}

bool HomeState::sidePanel() const {
    return model() && sidePanelFor(model()->mode(), model()->tab(), model()->homePage());
}

QVariantList HomeState::attention() const {
    QVariantList out;
    if (!model()) return out;
    // An item without an action title gets an empty string, so the three keys are there for each
    // item.
    for (const Attn& item : filteredAttention(model()->health()->attention(), model()->tab()))
        out << QVariantMap{{QStringLiteral("id"), item.id},
                           {QStringLiteral("text"), item.text},
                           {QStringLiteral("actionTitle"), item.actionTitle.value_or(QString())}};
    return out;
}

// Finds the dropped ids by comparing the full list with what filteredAttention keeps, so the
// hiding rule stands in one place. With a "noscan" item present, the export tab gives that id and
// the scan tab gives an empty list.
QStringList HomeState::hiddenAttention() const {
    QStringList hidden;
    if (!model()) return hidden;
    const QList<Attn> all = model()->health()->attention();
    const QList<Attn> kept = filteredAttention(all, model()->tab());
    for (const Attn& item : all)
        if (std::none_of(kept.begin(), kept.end(), [&](const Attn& k) { return k.id == item.id; }))
            hidden << item.id;
    return hidden;
}

bool HomeState::updateStrip() const {
    return model() && model()->health()->showUpdateStrip();
}

QString HomeState::message() const {
    // The scan tab only withholds the message; the model keeps it, so it appears on moving to
    // another tab if it is still set.
    if (!model() || model()->tab() == NavTab::scan) return {};
    return model()->message().value_or(QString());
}

QString HomeState::errorText() const {
    // Withheld on the scan tab in the same way as the message.
    if (!model() || model()->tab() == NavTab::scan) return {};
    return model()->errorText().value_or(QString());
}

bool HomeState::actionBar() const {
    return model() && model()->tab() != NavTab::about;
}
