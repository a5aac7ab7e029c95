/*
 * Ties the QML kind name to the ExportFlowView that draws it: the name is kept as given, and the
 * view hears of it only once the item is complete.
 */
#include "ui/illustrations/ExportFlowItem.h"

#include <QList>
#include <utility>

// flow() casts the view to ExportFlowView, which holds only because this constructor hands one
// over.
ExportFlowItem::ExportFlowItem(QQuickItem* parent)
    : LayerIllustrationItem(std::make_unique<ExportFlowView>(), parent) {}

DestKind ExportFlowItem::kindNamed(const QString& name) {
    static const QList<std::pair<QString, DestKind>> kinds{
        {QStringLiteral("icloud"), DestKind::icloud},
        {QStringLiteral("cloud"), DestKind::cloud},
        {QStringLiteral("network"), DestKind::network},
        {QStringLiteral("external"), DestKind::external},
        {QStringLiteral("documents"), DestKind::documents}};
    for (const auto& [known, kind] : kinds)
        if (name == known) return kind;
    return DestKind::custom;
}

void ExportFlowItem::setKind(const QString& kind) {
    if (kind == kind_) return;
    kind_ = kind;
    // Before completion the name is just stored; componentComplete() passes it on after the
    // settings are in place.
    if (isComponentComplete()) {
        flow().setKind(kindNamed(kind_));
        refresh();
    }
    emit kindChanged();
}

void ExportFlowItem::componentComplete() {
    adoptSettings(); // a kind other than "custom" builds at once
    flow().setKind(kindNamed(kind_));
    LayerIllustrationItem::componentComplete();
}
