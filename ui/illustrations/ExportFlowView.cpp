/*
 * Arranges the envelope, two flying sheets, the destination's symbol and a check badge as layers,
 * then either freezes them in one pose or gives the moving parts their timelines. The two sheets
 * run the same two-second flight one second apart, while flap, symbol and badge repeat each
 * second, so one short loop serves both sheets. The times in these timelines therefore depend on
 * each other: shifting one alone takes the flap, the bump or the badge out of step with the
 * sheets. A new kind rebuilds the whole arrangement.
 */
#include "ui/illustrations/ExportFlowView.h"

#include "ui/illustrations/NIconPainter.h"

#include <span>
#include <utility>

namespace {

constexpr quint32 green = 0x14A38B;
constexpr quint32 amber = 0xF5A524;
constexpr quint32 folderBack = 0x2F6FD0;
constexpr quint32 folderFront = 0x3B96FF;

const QPointF envelopeAt(74, 178);
const QSizeF envelopeSize(120, 62);
const QPointF symbolAt(222, 184);
const QSizeF symbolSize(100, 84);

QColor white(double opacity) {
    QColor c = Qt::white;
    c.setAlphaF(float(opacity));
    return c;
}

QPainterPath roundedPath(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points, bool close) {
    return NIconPainter::poly(std::span(points.begin(), points.size()), close);
}

// A part of the destination symbol: the symbol's box, centred in it.
Layer part(QPainterPath path, QColor fill) {
    return FlowAnimView::shape(symbolSize, QPointF(50, 42), std::move(path), fill);
}

// Each corner is the top left of a 9-point dot: (12, 17.5) puts the centre at y 22, midway down
// the server unit that spans 4 to 40.
QPainterPath lights(std::initializer_list<QPointF> corners) {
    QPainterPath path;
    for (const QPointF& corner : corners)
        path.addEllipse(QRectF(corner, QSizeF(9, 9)));
    return path;
}

// The front starts at y 28 while the back's body starts at 10, leaving a strip of the back in
// sight above it. The sheets pass between the two.
Layer folderFrontLayer(bool cloud) {
    Layer front = FlowAnimView::shape(symbolSize, symbolAt, roundedPath(QRectF(0, 28, 100, 56), 10),
                                      FlowAnimView::c(folderFront));
    if (cloud) {
        QPainterPath puff;
        puff.addEllipse(QRectF(28, 52, 20, 20));
        puff.addEllipse(QRectF(38, 40, 26, 26));
        puff.addEllipse(QRectF(52, 48, 20, 20));
        puff.addRoundedRect(QRectF(34, 56, 32, 16), 8, 8);
        front.add(part(std::move(puff), white(0.92)));
    }
    return front;
}

Layer folderBackLayer() {
    QPainterPath back = roundedPath(QRectF(0, 10, 100, 74), 10);
    back.addRoundedRect(QRectF(0, 0, 46, 24), 7, 7);
    return FlowAnimView::shape(symbolSize, symbolAt, std::move(back), FlowAnimView::c(folderBack));
}

Layer serverLayer(const StampPalette& palette) {
    // No path of its own: it groups the parts, so one bump timeline can move the whole symbol.
    Layer server = FlowAnimView::shape(symbolSize, symbolAt, {}, QColor());
    QPainterPath units = roundedPath(QRectF(0, 4, 100, 36), 9);
    units.addRoundedRect(QRectF(0, 46, 100, 36), 9, 9);
    server.add(part(std::move(units), FlowAnimView::c(palette.stampHandle)));
    QPainterPath bars = roundedPath(QRectF(30, 19.5, 54, 5), 2.5);
    bars.addRoundedRect(QRectF(30, 61.5, 54, 5), 2.5, 2.5);
    server.add(part(std::move(bars), white(0.35)));
    server.add(part(lights({{12, 17.5}}), FlowAnimView::c(green)));
    server.add(part(lights({{12, 59.5}}), FlowAnimView::c(amber)));
    return server;
}

Layer driveLayer(const StampPalette& palette) {
    Layer drive = FlowAnimView::shape(symbolSize, symbolAt, {}, QColor());
    drive.add(part(roundedPath(QRectF(0, 24, 100, 52), 11), FlowAnimView::c(palette.stampHandle)));
    drive.add(part(roundedPath(QRectF(14, 40, 54, 5), 2.5), white(0.35)));
    drive.add(part(lights({{80, 58}}), FlowAnimView::c(green)));
    return drive;
}

// The destination's symbol, or for a folder its front.
Layer symbolLayer(DestKind kind, const StampPalette& palette) {
    switch (kind) {
    case DestKind::network:
        return serverLayer(palette);
    case DestKind::external:
        return driveLayer(palette);
    case DestKind::icloud:
    case DestKind::cloud:
        return folderFrontLayer(true);
    case DestKind::documents:
    case DestKind::custom:
        break;
    }
    return folderFrontLayer(false);
}

Layer badgeLayer() {
    // Centred near the symbol's top right corner, which lies at 222 + 50 and 184 - 42, so (272,
    // 142).
    Layer badge = FlowAnimView::shape(QSizeF(26, 26), QPointF(270, 140), {}, QColor());
    badge.opacity = 0;
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, 26, 26));
    badge.add(FlowAnimView::shape(QSizeF(26, 26), QPointF(13, 13), std::move(disc),
                                  FlowAnimView::c(green)));
    Layer check =
        FlowAnimView::shape(QSizeF(26, 26), QPointF(13, 13),
                            polygonPath({{7, 13.5}, {11.5, 18}, {19, 8.5}}, false), QColor());
    check.stroke = Qt::white;
    check.lineWidth = 3;
    check.cap = Qt::RoundCap;
    check.join = Qt::RoundJoin;
    badge.add(std::move(check));
    return badge;
}

// A track of the flight: from 0.1 s into the round, for 1.5 s.
Track inFlight(Track track, Timing timing) {
    track.timing = timing;
    track.begin = 0.1;
    track.span = 1.5;
    return track;
}

// The flight of one sheet: out of the envelope, over the arc and into the symbol, growing and
// then shrinking, fading at the end.
Timeline flight(double begin) {
    Track along;
    along.key = LayerKey::position;
    along.path = QPainterPath(envelopeAt);
    along.path.lineTo(74, 98);
    along.path.cubicTo(84, 36, 212, 40, 222, 150);
    along.path.lineTo(222, 172);
    // Shared by both scales so they stay matched. A height of 0.5 makes the 70-point sheet 35
    // tall, which fits inside the 62-point envelope; it reaches full size at 0.26, and from there
    // both shrink alike.
    const std::vector<double> times{0, 0.26, 0.9, 1};
    Timeline timeline;
    timeline.begin = begin;
    // Two seconds per sheet, with the second sheet begun at 1, gives one departure a second. The
    // flight ends at 0.1 + 1.5 = 1.6 s, and the linear fade starts at 0.1 + 0.8 * 1.5 = 1.3 s.
    timeline.length = 2;
    timeline.tracks = {
        inFlight(std::move(along), Timing::easeInEaseOut),
        inFlight(Track::keyed(LayerKey::scaleX, times, {1.0, 1.0, 0.62, 0.55}),
                 Timing::easeInEaseOut),
        inFlight(Track::keyed(LayerKey::scaleY, times, {0.5, 1.0, 0.62, 0.55}),
                 Timing::easeInEaseOut),
        inFlight(Track::keyed(LayerKey::opacity, {0, 0.8, 1}, {1.0, 1.0, 0.0}), Timing::linear)};
    return timeline;
}

Timeline flapOpacity(bool open) {
    // The two flaps get mirrored values, so one fades in as the other fades out between 0.05 and
    // 0.12, around the sheet's start at 0.1. First and last keys are equal, so the loop has no
    // jump.
    const double shut = open ? 0.0 : 1.0;
    const double wide = open ? 1.0 : 0.0;
    return Timeline::repeating(1, Track::keyed(LayerKey::opacity, {0, 0.05, 0.12, 0.5, 0.58, 1},
                                               {shut, shut, wide, wide, shut, shut}));
}

Timeline bump() {
    // The peak at 0.46 falls in the fade of the sheet that left a second before, which runs from
    // 0.3 to 0.6 of this second.
    Track scale =
        Track::keyed(LayerKey::scale, {0, 0.36, 0.46, 0.6, 1}, {1.0, 1.0, 1.09, 1.0, 1.0});
    scale.timing = Timing::easeInEaseOut;
    return Timeline::repeating(1, std::move(scale));
}

Timeline badgePop() {
    Timeline pop =
        Timeline::repeating(1, Track::keyed(LayerKey::opacity, {0, 0.42, 0.5, 0.88, 0.98, 1},
                                            {0.0, 0.0, 1.0, 1.0, 0.0, 0.0}));
    // The scale drops from 1.0 back to 0.4 where the loop restarts, unseen because the opacity is
    // 0 from 0.98 until 0.42 of the next round.
    pop.tracks.push_back(
        Track::keyed(LayerKey::scale, {0, 0.42, 0.52, 0.6, 1}, {0.4, 0.4, 1.2, 1.0, 1.0}));
    return pop;
}

} // namespace

void ExportFlowView::setKind(DestKind kind) {
    // Leaving early keeps the running timelines; a rebuild starts them over.
    if (kind == kind_) return;
    kind_ = kind;
    rebuild();
}

Layer ExportFlowView::miniSheet(const StampPalette& palette) {
    Layer sheet = shape(QSizeF(58, 70), QPointF(), {}, QColor());
    Layer& card =
        sheet.add(rounded(QRectF(0, 0, 58, 70), 6, c(palette.sheet), c(palette.sheetEdge)));
    card.cap = Qt::RoundCap;
    card.join = Qt::RoundJoin;
    card.shadow = Shadow{QColor::fromRgbF(0, 0, 0, float(palette.shadowAlpha)), 3, {0, 1}};
    sheet.add(rounded(QRectF(8, 9, 24, 4), 2, c(palette.lineStrong)));
    for (const QRectF& line : {QRectF(8, 22, 42, 3.5), QRectF(8, 32, 36, 3.5),
                               QRectF(8, 42, 42, 3.5), QRectF(8, 52, 28, 3.5)})
        sheet.add(rounded(line, 1.75, c(palette.line)));
    return sheet;
}

void ExportFlowView::build(const StampPalette& palette) {
    const bool dark = builtDark().value_or(false);
    const QColor accent = c(dark ? 0xF5A524 : 0x2767CC);
    const QColor deep = c(dark ? 0xB87A12 : 0x1D4FA6);
    const QColor onAccent = c(dark ? 0x1B1000 : 0xFFFFFF);
    const bool folder = kind_ != DestKind::network && kind_ != DestKind::external;

    Layer body =
        shape(envelopeSize, envelopeAt, roundedPath(QRectF(QPointF(), envelopeSize), 6), deep);
    // The envelope spans y 147 to 209. This flap spans 109 to 148 and overlaps its top by one
    // point, while the closed flap hangs from 147 to 186.
    Layer openFlap = shape(QSizeF(120, 39), QPointF(74, 128.5),
                           polygonPath({{0, 39}, {120, 39}, {60, 0}}, true), deep);
    openFlap.opacity = 0;
    Layer first = miniSheet(palette);
    first.position = envelopeAt;
    first.scaleY = 0.5;
    // Copied before any timeline is attached, so that both sheets start from the same pose and
    // each gets its own start time.
    Layer second = first;
    QPainterPath pocketPath = polygonPath({{0, 10}, {60, 39}, {120, 10}, {120, 56}}, false);
    pocketPath.quadTo(120, 62, 114, 62);
    pocketPath.lineTo(6, 62);
    pocketPath.quadTo(0, 62, 0, 56);
    pocketPath.closeSubpath();
    Layer pocket = shape(envelopeSize, envelopeAt, std::move(pocketPath), accent);
    Layer closedFlap =
        shape(QSizeF(120, 39), QPointF(74, 166.5),
              polygonPath({{0, 0}, {120, 0}, {120, 10}, {60, 39}, {0, 10}}, true), accent);
    // Traces the pocket's notch and the closed flap's lower edge, so it fades with that flap.
    Layer vLine = shape(envelopeSize, envelopeAt,
                        polygonPath({{0, 10}, {60, 39}, {120, 10}}, false), QColor());
    vLine.stroke = onAccent;
    vLine.lineWidth = 3.4;
    vLine.cap = Qt::RoundCap;
    vLine.join = Qt::RoundJoin;
    Layer symbol = symbolLayer(kind_, palette);
    Layer back = folderBackLayer();
    Layer badge = badgeLayer();

    if (builtStill()) {
        // The arc's halfway point lies at (148, 59.5), so this sheet hangs just under it. The
        // other sheet is hidden, and the closed flap gives way to the open one.
        first.position = QPointF(148, 68);
        first.scaleX = first.scaleY = 0.85;
        second.opacity = closedFlap.opacity = vLine.opacity = 0;
        openFlap.opacity = badge.opacity = 1;
    } else {
        first.animate(QStringLiteral("flow"), flight(0));
        second.animate(QStringLiteral("flow"), flight(1));
        closedFlap.animate(QStringLiteral("flap"), flapOpacity(false));
        vLine.animate(QStringLiteral("flap"), flapOpacity(false));
        openFlap.animate(QStringLiteral("flap"), flapOpacity(true));
        symbol.animate(QStringLiteral("bump"), bump());
        // Same timeline, box and centre as the front, so the folder swells as one.
        back.animate(QStringLiteral("bump"), bump());
        badge.animate(QStringLiteral("badge"), badgePop());
    }

    // Bottom to top: the sheets leave from behind the pocket and land behind the symbol's front.
    container.add(std::move(body));
    container.add(std::move(openFlap));
    if (folder) container.add(std::move(back));
    container.add(std::move(first));
    container.add(std::move(second));
    container.add(std::move(pocket));
    container.add(std::move(closedFlap));
    container.add(std::move(vLine));
    container.add(std::move(symbol));
    container.add(std::move(badge));
}
