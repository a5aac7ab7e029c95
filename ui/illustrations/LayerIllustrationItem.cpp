/*
 * Drives a view from the item's events and keeps the time of the frame shown, counted from the
 * view's build. Appearance and size changes are ignored until the item is complete; completion
 * then hands over the settings before the layout, and refreshes last.
 */
#include "ui/illustrations/LayerIllustrationItem.h"

#include <algorithm>

LayerIllustrationItem::LayerIllustrationItem(std::unique_ptr<FlowAnimView> view, QQuickItem* parent)
    : IllustrationItem(parent), view_(std::move(view)) {
    setFrameInterval(33);
}

void LayerIllustrationItem::paint(QPainter* painter) {
    view_->paint(*painter, size(), t_);
}

void LayerIllustrationItem::adoptSettings() {
    view_->setDark(dark());
    view_->setStill(reduceMotion());
}

void LayerIllustrationItem::refresh() {
    tick();
    reconsider();
}

bool LayerIllustrationItem::moves() const {
    // True once the view has built an arrangement other than the still one.
    return view_->builtDark().has_value() && !view_->builtStill();
}

void LayerIllustrationItem::advance(double now) {
    // A build stamped later than `now` counts as time 0, not as a negative time.
    t_ = std::max(0.0, now - view_->builtAt());
}

void LayerIllustrationItem::appearanceChanged() {
    if (!isComponentComplete()) return;
    view_->setDark(dark());
    refresh();
}

void LayerIllustrationItem::motionChanged() {
    view_->setStill(reduceMotion());
}

void LayerIllustrationItem::componentComplete() {
    IllustrationItem::componentComplete();
    adoptSettings();
    view_->layout();
    refresh();
}

void LayerIllustrationItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    IllustrationItem::geometryChange(newGeometry, oldGeometry);
    if (!isComponentComplete()) return;
    view_->layout();
    refresh();
}
