/*
 * Gives the base item a StampLabelView to own and drive.
 */
#include "ui/illustrations/StampItem.h"

#include "ui/illustrations/StampLabelView.h"

StampItem::StampItem(QQuickItem* parent)
    : LayerIllustrationItem(std::make_unique<StampLabelView>(), parent) {}
