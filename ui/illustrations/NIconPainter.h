#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <span>

class QPainter;

// The smoothstep of `x` between `a` and `b`: 0 at or before `a`, 1 at or after `b`, easing in
// between; a value that is not a number counts as 0. Every phase of the envelope is timed by it.
double nSmooth(double x, double a, double b);

// Draws the envelope illustration: a taped sheet folds and sinks into an envelope that takes the
// accent colour, the flap closes and a check badge appears, in a 7-second cycle. Stateless: one
// call draws one moment, so the animation and the still picture share it.
namespace NIconPainter {

inline constexpr QRectF envRect{270, 650, 484, 228};
inline constexpr std::array<QPointF, 5> flapPts{
    {{270, 650}, {754, 650}, {754, 690}, {512, 806}, {270, 690}}};
inline constexpr std::array<QPointF, 5> pocketPts{
    {{270, 690}, {512, 806}, {754, 690}, {754, 900}, {270, 900}}};
inline constexpr std::array<QPointF, 3> vPts{{{270, 690}, {512, 806}, {754, 690}}};
// The envelope body as a rounded rectangle, radius 36.
QPainterPath envPath();

// The sRGB colour of 0xRRGGBB with that opacity.
QColor col(quint32 rgb, double opacity = 1);
// `a` moved towards `b` by `t`, channel by channel, rounded half away from zero.
quint32 mix(quint32 a, quint32 b, double t);
// Straight lines through `points`, closed when asked; no points give an empty path.
QPainterPath poly(std::span<const QPointF> points, bool close = true);

// One moment `t` (seconds into the cycle, 0 to 7) fitted into `size`, centred; with `still`, the
// fixed picture whatever `t` is.
void draw(QPainter& painter, QSizeF size, double t, bool dark = false, bool still = false);

} // namespace NIconPainter
