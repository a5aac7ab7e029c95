#include "ui/illustrations/EnvelopeItem.h"

#include "platform/Clock.h"
#include "ui/illustrations/NIconPainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// 1 January 2001, 00:00 UTC: the phase of every envelope counts from it.
constexpr double referenceDate = 978307200;

// At least one frame a second.
int frameMs(double fps) {
    return int(std::lround(1000 / std::max(fps, 1.0)));
}

} // namespace

EnvelopeItem::EnvelopeItem(QQuickItem* parent) : IllustrationItem(parent) {
    setFrameInterval(frameMs(fps_));
    // The phase of the moment it appears, even when it never moves.
    advance(double(platform::clock().msecsSinceEpoch()) / 1000);
}

void EnvelopeItem::setStill(bool still) {
    if (still == still_) return;
    still_ = still;
    reconsider();
    update();
    emit stillChanged();
}

void EnvelopeItem::setCycle(double cycle) {
    if (cycle == cycle_) return;
    cycle_ = cycle;
    emit cycleChanged();
}

void EnvelopeItem::setFps(double fps) {
    if (fps == fps_) return;
    fps_ = fps;
    setFrameInterval(frameMs(fps_));
    emit fpsChanged();
}

void EnvelopeItem::advance(double now) {
    t_ = cycle_ > 0 ? std::fmod(now - referenceDate, cycle_) : 0;
    if (t_ < 0) t_ += cycle_;
}

void EnvelopeItem::paint(QPainter* painter) {
    NIconPainter::draw(*painter, size(), t_, dark(), still_);
}
