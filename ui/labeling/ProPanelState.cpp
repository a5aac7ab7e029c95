/*
 * Describes the folder that the labeling flow reports as the pro node, and the panel's current
 * tab. Both live in the flow, so this class holds no copy. Tabs travel to QML as words: tabs()
 * offers them, chooseTab() parses the chosen one back and writes it to the flow, so rawValue() and
 * proTabFromRaw() must agree on each word.
 */
#include "ui/labeling/ProPanelState.h"

#include <QVariantMap>

QString ProPanelState::rawValue(ProTab tab) {
    return tab == ProTab::log ? QStringLiteral("log") : QStringLiteral("preview");
}

std::optional<ProTab> ProPanelState::proTabFromRaw(const QString& raw) {
    if (raw == QLatin1String("preview")) return ProTab::preview;
    if (raw == QLatin1String("log")) return ProTab::log;
    return std::nullopt;
}

QString ProPanelState::placeLine(const Model& m, const LNode& node) {
    // Without a parent the ancestor path would be empty, so the account's label is shown instead.
    if (!node.parent) return m.accLabel(node.acc);
    QStringList names = m.labeling()->plan().pathNames(node.id);
    // Drops the folder's own name: A › B › C gives "A › B". The node must come from the current
    // plan, since removeLast() needs a non-empty list.
    names.removeLast();
    return names.join(QStringLiteral(" › "));
}

std::optional<LNode> ProPanelState::node() const {
    return model() ? model()->labeling()->proNode() : std::nullopt;
}

QString ProPanelState::fid() const {
    const auto n = node();
    return n ? n->id : QString();
}

QString ProPanelState::acc() const {
    const auto n = node();
    return n ? n->acc : QString();
}

QString ProPanelState::place() const {
    // A node exists only when a model is set, so the model can be dereferenced once n holds a
    // value.
    const auto n = node();
    return n ? placeLine(*model(), *n) : QString();
}

QString ProPanelState::tab() const {
    return model() ? rawValue(model()->labeling()->proTab()) : QString();
}

QVariantList ProPanelState::tabs() const {
    QVariantList out;
    if (!model()) return out;
    for (ProTab t : {ProTab::preview, ProTab::log})
        out.append(QVariantMap{
            {QStringLiteral("name"), rawValue(t)},
            {QStringLiteral("title"), model()->t(QStringLiteral("pro.tab.") + rawValue(t))}});
    return out;
}

void ProPanelState::chooseTab(const QString& name) {
    // An unknown word gives no tab, and the flow is then left untouched.
    if (const auto t = proTabFromRaw(name); t && model()) model()->labeling()->setProTab(*t);
}

QList<QMetaObject::Connection> ProPanelState::follow(Model& m) {
    LabelingFlow* l = m.labeling();
    return on(l, &LabelingFlow::planChanged, &LabelingFlow::proTabChanged,
              &LabelingFlow::proSelectedChanged, &LabelingFlow::readyAccChanged) +
           on(l->choice(), &ChoiceCache::proNodeChanged);
}
