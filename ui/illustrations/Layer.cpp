/*
 * Turns a tree of layers into painter calls for one moment. Painting a layer first works out its
 * values at that moment, then sets up its coordinates and draws its own shape, followed by its
 * sublayers, which repeat the same steps inside their parent's transform. The values are computed
 * afresh on each call and the stored layer is left as it was, so moments can be painted in any
 * order.
 */
#include "ui/illustrations/Layer.h"

#include "ui/illustrations/Fading.h"

#include <QPainter>
#include <algorithm>

namespace {

// The value must hold the type its key expects: a point for position, a colour for fillColor and a
// double for the rest. With another type std::get throws.
void apply(LayerState& s, LayerKey key, const KeyValue& v) {
    switch (key) {
    case LayerKey::position:
        s.position = std::get<QPointF>(v);
        break;
    case LayerKey::positionX:
        s.position.setX(std::get<double>(v));
        break;
    case LayerKey::positionY:
        s.position.setY(std::get<double>(v));
        break;
    case LayerKey::scale:
        s.scaleX = s.scaleY = std::get<double>(v);
        break;
    case LayerKey::scaleX:
        s.scaleX = std::get<double>(v);
        break;
    case LayerKey::scaleY:
        s.scaleY = std::get<double>(v);
        break;
    case LayerKey::opacity:
        s.opacity = std::get<double>(v);
        break;
    case LayerKey::fillColor:
        s.fill = std::get<QColor>(v);
        break;
    }
}

// A blurred edge drawn as widening strokes of a faint colour: about half the shadow's strength
// at the shape's edge, fading out over its radius.
void paintShadow(QPainter& p, const QPainterPath& path, const Shadow& shadow) {
    const QPainterPath moved = path.translated(shadow.offset);
    p.fillPath(moved, shadow.color);
    constexpr int steps = 4;
    QColor ring = shadow.color;
    // Each of the four strokes gets an eighth of the alpha. With a radius of 8 they reach 2, 4, 6
    // and 8 outwards, so all four overlap at the edge and one is left at the rim.
    ring.setAlphaF(shadow.color.alphaF() / (2 * steps));
    for (int i = 1; i <= steps; ++i)
        p.strokePath(moved, QPen(ring, 2 * shadow.radius * i / steps, Qt::SolidLine, Qt::RoundCap,
                                 Qt::RoundJoin));
}

void paintOwn(QPainter& p, const Layer& layer, const LayerState& s) {
    if (layer.path.isEmpty()) return;
    if (layer.shadow) paintShadow(p, layer.path, *layer.shadow);
    if (s.fill.isValid()) p.fillPath(layer.path, s.fill);
    if (layer.stroke.isValid()) {
        QPen pen(layer.stroke, layer.lineWidth, Qt::SolidLine, layer.cap, layer.join);
        pen.setMiterLimit(10);
        p.strokePath(layer.path, pen);
    }
}

void paintContent(QPainter& p, const Layer& layer, const LayerState& s, double t) {
    paintOwn(p, layer, s);
    for (const Layer& sub : layer.sublayers)
        sub.paint(p, t);
}

} // namespace

Layer& Layer::add(Layer child) {
    sublayers.push_back(std::move(child));
    // The reference points into the vector, so a later add to the same layer may leave it
    // dangling.
    return sublayers.back();
}

void Layer::animate(const QString& key, Timeline timeline) {
    const auto same = [&](const auto& entry) { return entry.first == key; };
    if (auto it = std::find_if(animations.begin(), animations.end(), same); it != animations.end())
        it->second = std::move(timeline);
    else
        animations.emplace_back(key, std::move(timeline));
}

LayerState Layer::stateAt(double t) const {
    LayerState s{position, scaleX, scaleY, opacity, fill};
    // Timelines apply in the order their keys were first attached, so a later one wins where two
    // drive the same property.
    for (const auto& [key, timeline] : animations)
        for (const auto& [property, value] : timeline.valuesAt(t))
            apply(s, property, value);
    return s;
}

void Layer::paint(QPainter& p, double t) const {
    const LayerState s = stateAt(t);
    if (s.opacity <= 0 || s.scaleX == 0 || s.scaleY == 0) return;
    p.save();
    p.translate(s.position);
    p.scale(s.scaleX, s.scaleY);
    // Moves the origin from the centre to the top left corner of the box. It follows the scaling
    // so that the centre stays fixed.
    p.translate(-bounds.width() / 2, -bounds.height() / 2);
    if (sublayers.empty()) {
        p.setOpacity(p.opacity() * std::min(s.opacity, 1.0));
        paintOwn(p, *this, s);
    } else { // faded as one picture, so the layers inside do not show through each other
        paintFaded(p, s.opacity, [&](QPainter& inner) { paintContent(inner, *this, s, t); });
    }
    p.restore();
}
