/*
 * Builds a tree of layers in a 300-point square and paints it at a given time. New layers come
 * about through rebuild(), which clears the container, notes the appearance, stillness and moment
 * it builds for, and then calls the subclass's build(). paint() changes none of this and takes its
 * time from the caller. The static helpers make detached layers for a subclass to place and add.
 */
#include "ui/illustrations/FlowAnimView.h"

#include "platform/Clock.h"

#include <QPainter>
#include <algorithm>

QColor FlowAnimView::c(quint32 rgb) {
    return QColor::fromRgb(QRgb(rgb));
}

void FlowAnimView::setDark(bool dark) {
    dark_ = dark;
    // Before the first build there is nothing to replace, so only the flag changes and layout()
    // builds later.
    if (builtDark_ && *builtDark_ != dark_) rebuild();
}

void FlowAnimView::layout() {
    if (!container.sublayers.empty() && builtDark_ == dark_) return;
    rebuild();
}

void FlowAnimView::rebuild() {
    container = Layer{};
    container.bounds = QSizeF(design, design);
    container.position = QPointF(design / 2, design / 2);
    // Recorded before build(), since a subclass reads builtDark() and builtStill() while it
    // arranges its layers.
    builtDark_ = dark_;
    builtStill_ = still_;
    builtAt_ = double(platform::clock().msecsSinceEpoch()) / 1000;
    build(dark_ ? StampPalette::dark : StampPalette::light);
}

void FlowAnimView::paint(QPainter& p, QSizeF size, double t) const {
    // The smaller side decides: 600 by 450 gives a scale of 1.5 and a margin of 75 left and right,
    // none above or below.
    const double scale = std::min(size.width(), size.height()) / design;
    if (scale <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate((size.width() - design * scale) / 2, (size.height() - design * scale) / 2);
    p.scale(scale, scale);
    container.paint(p, t);
    p.restore();
}

Layer FlowAnimView::shape(QSizeF bounds, QPointF position, QPainterPath path, QColor fill) {
    Layer layer;
    layer.bounds = bounds;
    layer.position = position;
    // Overlapping parts of one path must merge; the default odd-even rule would leave holes where
    // two of them overlap.
    path.setFillRule(Qt::WindingFill);
    layer.path = std::move(path);
    layer.fill = fill;
    return layer;
}

Layer FlowAnimView::rounded(const QRectF& rect, double radius, QColor fill,
                            std::optional<QColor> stroke, double width) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
    Layer layer = shape(rect.size(), rect.center(), std::move(path), fill);
    if (stroke) {
        layer.stroke = *stroke;
        layer.lineWidth = width;
    }
    return layer;
}

Layer FlowAnimView::sheetLayer(const StampPalette& palette) {
    Layer sheet;
    sheet.bounds = QSizeF(sheetW, sheetH);
    Layer& card =
        sheet.add(rounded(QRectF(0, 0, sheetW, sheetH), 9, c(palette.sheet), c(palette.sheetEdge)));
    card.shadow = Shadow{QColor::fromRgbF(0, 0, 0, float(palette.shadowAlpha)), 4, {0, 1.5}};
    QPainterPath dot;
    dot.addEllipse(QRectF(0, 0, 10, 10));
    sheet.add(shape(QSizeF(10, 10), QPointF(14, 14), std::move(dot), c(palette.lineStrong)));
    sheet.add(rounded(QRectF(26, 10, 44, 5), 2.5, c(palette.lineStrong)));
    sheet.add(rounded(QRectF(26, 19, 30, 4), 2, c(palette.line)));
    for (const QRectF& line : {QRectF(9, 66, 86, 4), QRectF(9, 78, 78, 4), QRectF(9, 90, 86, 4),
                               QRectF(9, 102, 60, 4), QRectF(9, 114, 72, 4)})
        sheet.add(rounded(line, 2, c(palette.line)));
    return sheet;
}

Layer FlowAnimView::pile(QPointF at, int count, const StampPalette& palette) {
    Layer pile;
    for (int i = 0; i < count; ++i) {
        // Sheets that will lie on top of this one: of 3, the first has 2 and sits 5 to the left
        // and 6 lower.
        const int below = count - i - 1;
        Layer& sheet = pile.add(sheetLayer(palette));
        sheet.position = QPointF(at.x() - 2.5 * below, at.y() + 3 * below);
    }
    return pile;
}

// Measures follow the height, so only the bar stretches with the width: it runs from 0.95 h to w -
// 0.55 h and needs w above 1.5 h.
Layer FlowAnimView::markLayer(QSizeF size) {
    const double w = size.width();
    const double h = size.height();
    Layer base = rounded(QRectF(0, 0, w, h), h / 2, c(labelColors[0]));
    QPainterPath tick;
    tick.moveTo(0.3 * h, 0.52 * h);
    tick.lineTo(0.44 * h, 0.68 * h);
    tick.lineTo(0.72 * h, 0.34 * h);
    Layer check = shape(size, QPointF(w / 2, h / 2), std::move(tick), QColor());
    check.stroke = Qt::white;
    check.lineWidth = 0.13 * h;
    check.cap = Qt::RoundCap;
    check.join = Qt::RoundJoin;
    base.add(std::move(check));
    QColor bar = Qt::white;
    bar.setAlphaF(0.85f);
    base.add(rounded(QRectF(0.95 * h, 0.41 * h, w - 1.5 * h, 0.18 * h), 0.09 * h, bar));
    return base;
}
