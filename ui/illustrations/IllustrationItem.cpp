/*
 * Decides when an illustration moves and keeps its frames coming. Changes in item visibility,
 * window, window visibility and reduced motion lead to reconsider(), which starts or stops one
 * timer. Each tick lets the subclass pick a frame and then asks for a paint.
 */
#include "ui/illustrations/IllustrationItem.h"

#include "platform/Clock.h"
#include "ui/window/WindowVisibilityReader.h"

IllustrationItem::IllustrationItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(&timer_, &QTimer::timeout, this, &IllustrationItem::tick);
    reader_ = new WindowVisibilityReader(this);
    connect(reader_, &WindowVisibilityReader::visibilityChanged, this, [this](bool seen) {
        windowSeen_ = seen;
        reconsider();
    });
}

IllustrationItem::~IllustrationItem() {
    // The reader outlives this part of the item while the base class takes it out of the window.
    disconnect(reader_, nullptr, this, nullptr);
}

void IllustrationItem::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    appearanceChanged();
    // Asked for here because a stopped timer brings no further paint.
    update();
    emit darkChanged();
}

void IllustrationItem::setReduceMotion(bool reduce) {
    if (reduce == reduceMotion_) return;
    reduceMotion_ = reduce;
    // The subclass hears first, since reconsider() may tick at once and pick a frame.
    motionChanged();
    reconsider();
    emit reduceMotionChanged();
}

void IllustrationItem::reconsider() {
    const bool run = isVisible() && window() && windowSeen_ && !reduceMotion_ && moves();
    // Nothing to do when the timer already agrees, so runningChanged goes out only on a real
    // change.
    if (run == timer_.isActive()) return;
    if (run) {
        tick(); // resumes at the present moment
        timer_.start();
    } else {
        timer_.stop();
    }
    emit runningChanged();
}

void IllustrationItem::tick() {
    advance(double(platform::clock().msecsSinceEpoch()) / 1000);
    update();
}

void IllustrationItem::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) reconsider();
}
