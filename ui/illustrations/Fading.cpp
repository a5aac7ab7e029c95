/*
 * Fades a drawing as a whole by painting it at full opacity into a transparent picture of the
 * image's size, then laying that picture over the target once.
 */
#include "ui/illustrations/Fading.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

void paintFaded(QPainter& p, double opacity, const std::function<void(QPainter&)>& draw) {
    if (opacity <= 0) return;
    auto* target = p.device() && p.device()->devType() == QInternal::Image
                       ? static_cast<QImage*>(p.device())
                       : nullptr;
    p.save();
    if (opacity >= 1 || !target) {
        p.setOpacity(p.opacity() * std::min(opacity, 1.0));
        draw(p);
    } else {
        QImage picture(target->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter inner(&picture);
            inner.setRenderHints(p.renderHints());
            inner.setTransform(p.deviceTransform());
            draw(inner);
        }
        // Set only after painting: the device transform already holds the pixel ratio, which would
        // otherwise scale the drawing twice. With it, the picture covers the target pixel for
        // pixel.
        picture.setDevicePixelRatio(target->devicePixelRatio());
        p.resetTransform();
        p.setOpacity(p.opacity() * opacity);
        p.drawImage(QPointF(0, 0), picture);
    }
    p.restore();
}
