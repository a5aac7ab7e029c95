/*
 * Turns labelled values into chart slices and computes the shapes to draw them. slices() filters,
 * sorts and colours, forQml() pairs each slice with its arc, and sliceAt() finds the slice under a
 * point, given the values in that same order. arcs() and sliceAt() share divisorOf(), which keeps
 * drawing and hit testing on one scale. The functions hold no state.
 */
#include "ui/pro/ProPalette.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace ProPalette {

QList<DonutSlice> slices(const QList<Keyed>& items, const QString& otherName, int max) {
    QList<Keyed> kept;
    for (const Keyed& item : items)
        if (std::get<1>(item) > 0) kept.append(item);
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        return std::get<1>(a) > std::get<1>(b);
    });
    // With max 5 and the values 9, 7, 5, 3, 2, 1, 1, five slices are kept and the last two become
    // a rest of 2. A negative max keeps none.
    const qsizetype n = std::min<qsizetype>(kept.size(), std::max(max, 0));
    QList<DonutSlice> out;
    for (qsizetype i = 0; i < n; ++i) {
        const auto& [name, value, key] = kept.at(i);
        out.append({int(i), name, value, colors[size_t(i) % colors.size()], key});
    }
    double rest = 0;
    for (qsizetype i = n; i < kept.size(); ++i)
        rest += std::get<1>(kept.at(i));
    if (rest > 0) out.append({max, otherName, rest, other, std::nullopt});
    return out;
}

QList<DonutSlice> slices(const QList<std::pair<QString, double>>& items, const QString& otherName,
                         int max) {
    QList<Keyed> keyed;
    keyed.reserve(items.size());
    for (const auto& [name, value] : items)
        keyed.append({name, value, std::nullopt});
    return slices(keyed, otherName, max);
}

QVariantList forQml(const QList<DonutSlice>& slices) {
    QList<double> values;
    for (const DonutSlice& s : slices)
        values.append(s.value);
    const auto arcs = DonutGeometry::arcs(values);
    QVariantList out;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        const DonutSlice& s = slices.at(i);
        out.append(QVariantMap{{QStringLiteral("id"), s.id},
                               {QStringLiteral("name"), s.name},
                               {QStringLiteral("value"), s.value},
                               {QStringLiteral("color"), QColor(QRgb(s.color)).name()},
                               {QStringLiteral("key"), s.key.value_or(QString())},
                               {QStringLiteral("hasKey"), s.key.has_value()},
                               {QStringLiteral("start"), arcs.at(i).first},
                               {QStringLiteral("end"), arcs.at(i).second}});
    }
    return out;
}

} // namespace ProPalette

namespace DonutGeometry {

namespace {
double divisorOf(const QList<double>& values) {
    // At least 1, so that an empty list or one of zeros does not divide by zero.
    return std::max(std::accumulate(values.begin(), values.end(), 0.0), 1.0);
}
} // namespace

QList<std::pair<double, double>> arcs(const QList<double>& values) {
    const double divisor = divisorOf(values);
    const double gap = values.size() >= 2 ? 0.006 : 0;
    QList<std::pair<double, double>> out;
    double before = 0;
    for (double value : values) {
        const double start = before / divisor;
        // The values 3 and 1 give (0, 0.744) and (0.75, 0.994). A share smaller than the gap would
        // end before it starts, so its arc shrinks to zero length instead.
        out.append({start, std::max(start, start + value / divisor - gap)});
        before += value;
    }
    return out;
}

std::optional<int> sliceAt(const QList<double>& values, double size, double line, QPointF point) {
    const QPointF centre(size / 2, size / 2);
    const double r = (size - line) / 2;
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    const double distance = std::hypot(dx, dy);
    if (distance < r - line - 4 || distance > size / 2 + 4) return std::nullopt;
    if (values.isEmpty()) return std::nullopt;
    // The swapped arguments measure clockwise from 12 o'clock: a point at 3 o'clock gives a
    // quarter turn, one at 9 o'clock a negative quarter that the next line lifts to three
    // quarters.
    double angle = std::atan2(dx, -dy);
    if (angle < 0) angle += 2 * std::numbers::pi;
    const double fraction = angle / (2 * std::numbers::pi);
    const double divisor = divisorOf(values);
    double share = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        share += values.at(i) / divisor;
        if (share >= fraction) return int(i);
    }
    return int(values.size() - 1);
}

} // namespace DonutGeometry

namespace BarGeometry {

int scaleOf(const QList<int>& values) {
    const int largest = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // Never below 1, as heightOf() divides by it.
    return largest >= 2 ? largest : 1;
}

double heightOf(int value, int scale) {
    // Half of the scale gives 39; 3 of 100 would give 2.34 and is raised to the stub of 3, as is
    // 0.
    return std::max(double(value) / double(scale) * fullHeight, stubHeight);
}

} // namespace BarGeometry
