#pragma once
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <optional>
#include <variant>
#include <vector>

// What a key-frame track drives on a layer.
enum class LayerKey { position, positionX, positionY, scale, scaleX, scaleY, opacity, fillColor };

// The pace of one stretch of a track: a cubic curve from (0, 0) to (1, 1).
enum class Timing { linear, easeIn, easeOut, easeInEaseOut };
// The share of the way done at the share `x` of the time.
double timed(Timing timing, double x);

using KeyValue = std::variant<double, QPointF, QColor>;

// Values at key times (fractions of the track's span) that a layer property passes through, in
// straight lines or in steps; a position track may instead follow a path at an even speed.
struct Track {
    LayerKey key = LayerKey::opacity;
    std::vector<double> keyTimes;
    std::vector<KeyValue> values;
    std::vector<Timing> segments;   // the pace of each stretch; none: all linear
    Timing timing = Timing::linear; // the pace over the whole span
    bool discrete = false;          // each value holds until the next key time
    QPainterPath path;              // not empty: the position along it, keys ignored
    double begin = 0;               // seconds into its timeline's round
    double span = 0;                // seconds; 0: the whole round

    // A track through `values` at `keyTimes`, each stretch at its pace in `segments`.
    static Track keyed(LayerKey key, std::vector<double> keyTimes, std::vector<KeyValue> values,
                       std::vector<Timing> segments = {});

    // The value at `local` seconds into the round, none outside the track's span.
    std::optional<KeyValue> valueAt(double local, double roundLength) const;
};

// Tracks that play together in rounds of `length` seconds, over and over, from `begin` seconds
// after the layers were built. Before it begins, and outside a track's span, a layer shows its
// own value.
struct Timeline {
    double begin = 0;
    double length = 0;
    std::vector<Track> tracks;

    // One track on its own, from the build on, every `length` seconds.
    static Timeline repeating(double length, Track track);

    // The values in force `t` seconds after the build, in track order.
    std::vector<std::pair<LayerKey, KeyValue>> valuesAt(double t) const;
};
