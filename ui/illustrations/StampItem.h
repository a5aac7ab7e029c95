#pragma once
#include "ui/illustrations/LayerIllustrationItem.h"

// The labelling illustration: the stamp marking sheets in the four label colours.
class StampItem : public LayerIllustrationItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit StampItem(QQuickItem* parent = nullptr);
};
