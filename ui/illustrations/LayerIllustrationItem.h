#pragma once
#include "ui/illustrations/FlowAnimView.h"
#include "ui/illustrations/IllustrationItem.h"

#include <memory>

// A layer-drawn illustration as an item, about 30 frames a second. Its layers are built once
// the item is complete, for its appearance and, when motion is reduced, as the still
// arrangement; built again when the appearance changes.
class LayerIllustrationItem : public IllustrationItem {
    Q_OBJECT
    QML_ANONYMOUS
public:
    void paint(QPainter* painter) override;

protected:
    LayerIllustrationItem(std::unique_ptr<FlowAnimView> view, QQuickItem* parent);
    FlowAnimView& view() { return *view_; }
    // Hands the item's appearance and motion setting to the view.
    void adoptSettings();
    // Shows what a change of the view may have built.
    void refresh();

    bool moves() const override;
    void advance(double now) override;
    void appearanceChanged() override;
    void motionChanged() override;
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    std::unique_ptr<FlowAnimView> view_;
    double t_ = 0; // seconds since the build, of the frame shown
};
