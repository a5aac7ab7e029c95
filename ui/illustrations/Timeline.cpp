/*
 * Works out what a set of key-frame tracks says at a given time. A timeline folds the time into
 * its current round and asks each track for a value; the track eases its share of the span, finds
 * the stretch between two keys and blends their values at that stretch's own pace. Nothing is
 * remembered between calls, so times may be asked for in any order.
 */
#include "ui/illustrations/Timeline.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

struct Curve {
    double x1, y1, x2, y2;
};

Curve curveOf(Timing timing) {
    switch (timing) {
    case Timing::easeIn:
        return {0.42, 0, 1, 1};
    case Timing::easeOut:
        return {0, 0, 0.58, 1};
    case Timing::easeInEaseOut:
        return {0.42, 0, 0.58, 1};
    case Timing::linear:
        break;
    }
    return {0, 0, 1, 1};
}

// One coordinate of a cubic Bézier curve from 0 to 1 with control values `a` and `b`. The term for
// the start point is left out because it is 0.
double bezier(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

double lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

// Both values must be of the same type; std::get throws when `b` differs from `a`.
KeyValue between(const KeyValue& a, const KeyValue& b, double f) {
    if (const auto* x = std::get_if<double>(&a)) return lerp(*x, std::get<double>(b), f);
    if (const auto* p = std::get_if<QPointF>(&a)) {
        const QPointF q = std::get<QPointF>(b);
        return QPointF(lerp(p->x(), q.x(), f), lerp(p->y(), q.y(), f));
    }
    const QColor c = std::get<QColor>(a);
    const QColor d = std::get<QColor>(b);
    return QColor::fromRgbF(
        float(lerp(c.redF(), d.redF(), f)), float(lerp(c.greenF(), d.greenF(), f)),
        float(lerp(c.blueF(), d.blueF(), f)), float(lerp(c.alphaF(), d.alphaF(), f)));
}

// The point `f` of the way along `path` by length.
QPointF alongPath(const QPainterPath& path, double f) {
    // Curves are flattened to short straight lines, and only the first subpath is followed.
    const QList<QPolygonF> pieces = path.toSubpathPolygons();
    if (pieces.isEmpty()) return {};
    const QPolygonF& line = pieces.front();
    if (line.size() < 2) return line.isEmpty() ? QPointF() : line.front();
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    double left = std::clamp(f, 0.0, 1.0) * total;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF piece(line[i - 1], line[i]);
        // Pieces of no length are passed over, which also avoids dividing by zero.
        if (left <= piece.length() && piece.length() > 0)
            return piece.pointAt(left / piece.length());
        left -= piece.length();
    }
    // Reached when rounding leaves a trace of length after the last piece.
    return line.back();
}

} // namespace

double timed(Timing timing, double x) {
    x = std::clamp(x, 0.0, 1.0);
    // The ends are returned as they are, so a finished stretch hits its key value exactly.
    if (timing == Timing::linear || x == 0 || x == 1) return x;
    const Curve c = curveOf(timing);
    // The curve's x grows with its parameter: find the parameter by halving.
    double lo = 0, hi = 1;
    // Forty halvings narrow the range to less than 1e-12.
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(c.x1, c.x2, mid) < x ? lo : hi) = mid;
    }
    return bezier(c.y1, c.y2, (lo + hi) / 2);
}

Track Track::keyed(LayerKey key, std::vector<double> keyTimes, std::vector<KeyValue> values,
                   std::vector<Timing> segments) {
    Track track;
    track.key = key;
    track.keyTimes = std::move(keyTimes);
    track.values = std::move(values);
    track.segments = std::move(segments);
    return track;
}

std::optional<KeyValue> Track::valueAt(double local, double roundLength) const {
    const double length = span > 0 ? span : roundLength;
    // Both ends of the span count as inside it.
    if (length <= 0 || local < begin || local > begin + length) return std::nullopt;
    const double f = timed(timing, (local - begin) / length);
    if (!path.isEmpty()) return alongPath(path, f);
    // If the lists differ in length, the surplus entries are ignored.
    const std::size_t n = std::min(keyTimes.size(), values.size());
    if (n == 0) return std::nullopt;
    if (f <= keyTimes.front()) return values.front();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Skips to the first stretch that ends after `f`. With keys at 0, 0.22 and 0.64 and `f` at
        // 0.43, the second is taken and `u` is 0.21 / 0.42 = 0.5.
        if (f >= keyTimes[i + 1]) continue;
        if (discrete) return values[i];
        const double width = keyTimes[i + 1] - keyTimes[i];
        const double u = width > 0 ? (f - keyTimes[i]) / width : 1;
        const Timing pace = i < segments.size() ? segments[i] : Timing::linear;
        return between(values[i], values[i + 1], timed(pace, u));
    }
    // From the last key on, its value holds.
    return values[n - 1];
}

Timeline Timeline::repeating(double length, Track track) {
    Timeline timeline;
    timeline.length = length;
    timeline.tracks.push_back(std::move(track));
    return timeline;
}

std::vector<std::pair<LayerKey, KeyValue>> Timeline::valuesAt(double t) const {
    std::vector<std::pair<LayerKey, KeyValue>> out;
    if (length <= 0 || t < begin) return out;
    // The remainder stays below `length`: at 4 seconds a 1.7-second round is 0.6 in, and at
    // exactly 1.7 it is back at 0.
    const double local = std::fmod(t - begin, length);
    for (const Track& track : tracks)
        if (std::optional<KeyValue> v = track.valueAt(local, length))
            out.emplace_back(track.key, *v);
    return out;
}
