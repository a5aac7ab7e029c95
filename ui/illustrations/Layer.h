#pragma once
#include "ui/illustrations/Timeline.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

// A soft shadow under a layer's path.
struct Shadow {
    QColor color;
    double radius = 0;
    QPointF offset;
};

// The properties of a layer that timelines drive, as they are at one moment.
struct LayerState {
    QPointF position;
    double scaleX = 1;
    double scaleY = 1;
    double opacity = 1;
    QColor fill;
};

// One layer of a drawn illustration: a box of `bounds` whose centre lies at `position` in its
// parent's coordinates (y grows downwards), scaled about that centre, with an optional shape in
// its own coordinates and the layers above it. A layer whose opacity is below 1 fades as one
// picture. Timelines attached under a key drive its properties; a new timeline under a key
// replaces the old one.
struct Layer {
    QSizeF bounds;
    QPointF position;
    double scaleX = 1;
    double scaleY = 1;
    double opacity = 1;
    QPainterPath path;
    QColor fill;   // invalid: not filled
    QColor stroke; // invalid: not stroked
    double lineWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    std::optional<Shadow> shadow;
    std::vector<Layer> sublayers;
    std::vector<std::pair<QString, Timeline>> animations;

    // Adds `child` on top and returns it as stored.
    Layer& add(Layer child);
    void animate(const QString& key, Timeline timeline);
    // Its own values overridden by its timelines' values `t` seconds after the build.
    LayerState stateAt(double t) const;
    // Draws the layer and everything above it as they are `t` seconds after the build.
    void paint(QPainter& painter, double t) const;
};
