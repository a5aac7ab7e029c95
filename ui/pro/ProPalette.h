#pragma once
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>
#include <tuple>
#include <utility>

// One slice of a pro chart. The "Other" slice has id = the builder's `max` and no key, so a click
// on it selects nothing.
struct DonutSlice {
    int id = 0;
    QString name;
    double value = 0;
    quint32 color = 0; // 0xRRGGBB, the same in light and dark
    std::optional<QString> key;

    friend bool operator==(const DonutSlice&, const DonutSlice&) = default;
};

// The colours of the pro charts and the rule that turns labelled values into at most `max`
// coloured slices plus one grey "Other".
namespace ProPalette {

inline constexpr std::array<quint32, 5> colors{0x4C5BD4, 0x3DA5E0, 0x9356D6, 0xC25AB4, 0x64748B};
inline constexpr quint32 other = 0xB4B9C4;

using Keyed = std::tuple<QString, double, std::optional<QString>>;

// Positive values only, largest first (equal values keep their order); the rest beyond `max`
// summed into one slice named `otherName`.
QList<DonutSlice> slices(const QList<Keyed>& items, const QString& otherName, int max = 5);
QList<DonutSlice> slices(const QList<std::pair<QString, double>>& items, const QString& otherName,
                         int max = 5);

// The slices as QML reads them: id, name, value, color ("#rrggbb"), key ("" for none), hasKey,
// and the arc's start and end as fractions of a turn.
QVariantList forQml(const QList<DonutSlice>& slices);

} // namespace ProPalette

// The geometry of the donut: where each arc starts and ends, and which slice a point hits.
namespace DonutGeometry {

// Each slice's arc as (start, end) fractions of a turn from 12 o'clock, clockwise; a gap of
// 0.006 follows each arc when there are two or more.
QList<std::pair<double, double>> arcs(const QList<double>& values);

// The index of the slice under `point` (the donut's own coordinates, y down) of a donut `size`
// wide with a ring `line` thick; none off the ring. Gaps belong to the slice before them.
std::optional<int> sliceAt(const QList<double>& values, double size, double line, QPointF point);

} // namespace DonutGeometry

// The bar chart's bars: heights scaled to the largest value.
namespace BarGeometry {

inline constexpr double fullHeight = 78;
inline constexpr double stubHeight = 3;

// The largest value when it is 2 or more, else 1.
int scaleOf(const QList<int>& values);
double heightOf(int value, int scale);

} // namespace BarGeometry
