/*
 * Draws one moment of the envelope picture from nothing but the time and the settings passed in.
 * The time is first turned into a set of phases between 0 and 1, and the drawing helpers read
 * their positions, scales, colours and opacities from these. Everything is laid out in a 1024-unit
 * square that is fitted to the target size once. Depth comes from drawing order alone: envelope
 * inside, sheet, pocket, closed flap, badge.
 */
#include "ui/illustrations/NIconPainter.h"

#include "ui/illustrations/Fading.h"
#include "ui/illustrations/NIconData.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

double nSmooth(double x, double a, double b) {
    double u = (x - a) / (b - a);
    // Equal `a`, `b` and `x` give 0 / 0. This has to come before the clamp, which would let a NaN
    // through.
    if (std::isnan(u)) u = 0;
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

namespace NIconPainter {

QPainterPath envPath() {
    QPainterPath path;
    path.addRoundedRect(envRect, 36, 36);
    return path;
}

QColor col(quint32 rgb, double opacity) {
    QColor c = QColor::fromRgb(QRgb(rgb));
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

quint32 mix(quint32 a, quint32 b, double t) {
    quint32 out = 0;
    for (int shift : {16, 8, 0}) {
        const double from = (a >> shift) & 0xFF;
        const double to = (b >> shift) & 0xFF;
        // The clamp keeps a `t` outside 0 to 1 from spilling into the neighbouring channel.
        // Halfway from 0x000000 to 0xFFFFFF each channel is 127.5, rounds to 128 and gives
        // 0x808080.
        const double channel = std::clamp(std::round(from + (to - from) * t), 0.0, 255.0);
        out |= quint32(channel) << shift;
    }
    return out;
}

QPainterPath poly(std::span<const QPointF> points, bool close) {
    QPainterPath path;
    if (points.empty()) return path;
    path.moveTo(points.front());
    for (const QPointF& p : points.subspan(1))
        path.lineTo(p);
    if (close) path.closeSubpath();
    return path;
}

namespace {

constexpr quint32 black = 0x000000;
constexpr quint32 white = 0xFFFFFF;
constexpr quint32 sheetFront = 0xFBFBFC;
constexpr quint32 sheetBack = 0xEEF0F4;
constexpr quint32 sheetOutline = 0xE4E6EB;
constexpr quint32 creaseColor = 0x8A8F9A;

struct Tones {
    quint32 accent;
    quint32 paper; // the badge disc, and the envelope lines once tinted
    quint32 bodyBase;
    quint32 lineBase;
};

constexpr Tones lightTones{0x2767CC, 0xFFFFFF, 0xE1E4EB, 0xC3C7D0};
constexpr Tones darkTones{0xF5A524, 0x1B1000, 0x4A3F34, 0x6A5D50};

// How far each part of the cycle has got.
struct Phases {
    double fade;
    double show;
    double tint;
    double open;
    double peel;
    double fold;
    double sink;
    double badge;
};

Phases phasesAt(double t, bool still) {
    // The still picture is fully shown and tinted, with the flap closed, the sheet unfolded and no
    // badge.
    if (still) return {1, 1, 1, 0, 0, 0, 0, 0};
    // Phases that go back are made of two ramps. `open` climbs from 2.0 to 2.8, holds at 1 while
    // the second ramp is 0, and returns to 0 from 5.3 to 6.0; at 2.4 it is 0.5. The windows
    // overlap on purpose in places: the fold starts at 3.2, before the peel ends at 3.4.
    return {std::min(nSmooth(t, 0, 0.5), 1 - nSmooth(t, 6.6, 7.0)),
            nSmooth(t, 0, 1.1),
            nSmooth(t, 1.1, 2.0),
            nSmooth(t, 2.0, 2.8) - nSmooth(t, 5.3, 6.0),
            nSmooth(t, 2.9, 3.4),
            nSmooth(t, 3.2, 4.2),
            nSmooth(t, 4.2, 5.2),
            nSmooth(t, 6.0, 6.5)};
}

QPen pen(const QColor& color, double width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    QPen p(color, width, Qt::SolidLine, cap, join);
    p.setMiterLimit(10);
    return p;
}

QPen roundPen(const QColor& color, double width) {
    return pen(color, width, Qt::RoundCap, Qt::RoundJoin);
}

QPen plainPen(const QColor& color, double width) {
    return pen(color, width, Qt::FlatCap, Qt::MiterJoin);
}

// A vertical scale this close to 0 draws nothing visible and cannot be inverted for clipping.
bool flat(double scale) {
    return std::abs(scale) < 1e-6;
}

// The flap turned about the envelope's top edge by the vertical scale `k`.
void drawFlap(QPainter& p, quint32 fill, quint32 line, double k) {
    if (flat(k)) return;
    p.save();
    p.setClipPath(envPath(), Qt::IntersectClip);
    p.translate(0, 650);
    p.scale(1, k);
    p.translate(0, -650);
    p.fillPath(poly(flapPts), col(k >= 0 ? fill : mix(fill, black, 0.18)));
    p.strokePath(poly(vPts, false), roundPen(col(line), 14));
    p.restore();
}

void fillShades(QPainter& p, const std::vector<NIconData::Shade>& shades, double show) {
    for (const NIconData::Shade& s : shades)
        p.fillPath(poly(s.points), col(s.white ? white : black, s.opacity * show));
}

// One half of the sheet, its face with its marks or its plain back.
void paperContent(QPainter& p, bool upper, bool back, double show) {
    p.save();
    // The halves meet at y = 347, the line the sheet folds on. The clip is set in the sheet's own
    // coordinates, so it turns and folds with the half it cuts.
    p.setClipRect(upper ? QRectF(0, 0, 1024, 347) : QRectF(0, 347, 1024, 700), Qt::IntersectClip);
    const QPainterPath outline = poly(NIconData::paper());
    p.fillPath(outline, col(back ? sheetBack : sheetFront));
    p.strokePath(outline, plainPen(col(sheetOutline), 3));
    if (!back) {
        // Set after the outline is stroked, so the outline keeps its full width while the marks
        // are trimmed to the sheet.
        p.setClipPath(outline, Qt::IntersectClip);
        for (const NIconData::Line& l : NIconData::lines())
            p.strokePath(poly(l.points, false), roundPen(col(l.color), l.width));
        fillShades(p, NIconData::facets(), show);
        fillShades(p, NIconData::quads(), show);
        const QPen crease = pen(col(creaseColor, 0.17 * show), 2.5, Qt::RoundCap, Qt::MiterJoin);
        for (const NIconData::Points& c : NIconData::creases())
            p.strokePath(poly(c, false), crease);
        for (const NIconData::Cross& c : NIconData::cross())
            p.strokePath(poly(c.points, false), plainPen(col(c.color, c.opacity * show), c.width));
    }
    p.restore();
}

void drawTapes(QPainter& p, double show, double a) {
    if (a <= 0.01) return;
    for (const NIconData::Tape& tape : NIconData::scotch()) {
        // Each tape comes in from 70 units outside its place on both axes, away from the sheet's
        // middle. At `show` 0.5 it is still 35 units off, at 1 it is in place.
        const double dx = tape.x < 512 ? -70 : 70;
        const double dy = tape.y < 347 ? -70 : 70;
        p.save();
        p.translate(tape.x + dx * (1 - show), tape.y + dy * (1 - show));
        p.rotate(tape.angle);
        p.setOpacity(p.opacity() * a);
        QPainterPath strip;
        strip.addRoundedRect(QRectF(-80, -29, 160, 58), 5, 5);
        p.fillPath(strip, col(tape.color, 0.93));
        p.fillRect(QRectF(-80, -18, 160, 7), col(white, 0.28));
        p.restore();
    }
}

void drawSheet(QPainter& p, const Phases& ph) {
    p.save();
    // Set before the sheet's transform, so the cut stays at y = 884, just under the envelope's
    // bottom edge at 878, however far the sheet has sunk.
    p.setClipRect(QRectF(0, 0, 1024, 884), Qt::IntersectClip);
    // Moves the sheet's middle, (512, 347), to its place so that it scales and turns about that
    // point. Sinking carries it 352 down to y = 699 and shrinks it to 0.8, while `show` turns it
    // from -9 to -3 degrees.
    p.translate(512, 347 + 352 * ph.sink);
    const double scale = (0.92 + 0.08 * ph.show) * (1 - 0.2 * ph.sink);
    p.scale(scale, scale);
    p.rotate(6 * ph.show - 9);
    p.translate(-512, -347);
    paperContent(p, false, false, ph.show);

    // The cosine gives the look of a turn about y = 347: 1 lies flat, 0 is edge on, and -1 mirrors
    // the upper half onto the lower one. The upper half is drawn second so that it covers the
    // lower, and shows its back from the halfway point.
    const double foldScale = std::cos(std::numbers::pi * ph.fold);
    if (!flat(foldScale)) {
        p.save();
        p.translate(0, 347);
        p.scale(1, foldScale);
        p.translate(0, -347);
        paperContent(p, true, ph.fold >= 0.5, ph.show);
        p.restore();
    }
    // The tapes appear with `show` and fade as `peel` grows, so they are gone at 3.4, while the
    // sheet is still folding.
    drawTapes(p, ph.show, (1 - ph.peel) * ph.show);
    p.restore();
}

void drawBadge(QPainter& p, const Tones& tones, const Phases& ph) {
    if (ph.badge <= 0.01) return;
    p.save();
    p.translate(512, 770);
    const double scale = 0.7 + 0.3 * ph.badge;
    p.scale(scale, scale);
    p.setOpacity(p.opacity() * ph.badge);
    QPainterPath disc;
    disc.addEllipse(QRectF(-58, -58, 116, 116));
    p.fillPath(disc, col(tones.paper));
    const std::array<QPointF, 3> check{{{-26, 2}, {-8, 22}, {28, -20}}};
    p.strokePath(poly(check, false), roundPen(col(tones.accent), 12));
    p.restore();
}

} // namespace

void draw(QPainter& p, QSizeF size, double t, bool dark, bool still) {
    const Tones& tones = dark ? darkTones : lightTones;
    const Phases ph = phasesAt(t, still);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The smaller side decides the scale, and the rest is split evenly. A 300 by 200 target gets a
    // 200-wide picture with 50 free on the left and right.
    const double s = std::min(size.width(), size.height()) / 1024;
    p.translate((size.width() - 1024 * s) / 2, (size.height() - 1024 * s) / 2);
    p.scale(s, s);
    // The whole picture fades as one, so the sheet inside the envelope never shows through.
    paintFaded(p, ph.fade, [&](QPainter& q) {
        const quint32 body = mix(tones.bodyBase, tones.accent, ph.tint);
        const quint32 line = mix(tones.lineBase, tones.paper, ph.tint);
        // Goes from 1 for a closed flap through 0 to -1 for an open one.
        const double k = std::cos(std::numbers::pi * ph.open);

        // The inside darkens faster than the flap turns, reaching its full 30 percent of black
        // when `open` is 2/3.
        q.fillPath(envPath(), col(mix(body, black, std::min(1.5 * ph.open, 1.0) * 0.3)));
        if (k < 0.02) drawFlap(q, body, line, k);
        drawSheet(q, ph);

        q.save();
        // The pocket's points run down to y = 900 with square corners; the clip gives it the
        // envelope's rounded bottom.
        q.setClipPath(envPath(), Qt::IntersectClip);
        q.fillPath(poly(pocketPts), col(body));
        q.strokePath(poly(vPts, false), roundPen(col(line), 14));
        q.restore();

        // Drawn after the sheet and the pocket, so the closing flap covers both.
        if (k >= 0.02) drawFlap(q, body, line, k);
        drawBadge(q, tones, ph);
    });
    p.restore();
}

} // namespace NIconPainter
