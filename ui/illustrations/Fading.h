#pragma once
#include <functional>

class QPainter;

// Draws what `draw` paints faded to `opacity` as one picture, so that parts covered by others do
// not show through while it fades. On a device that is not an image, each part fades alone.
void paintFaded(QPainter& painter, double opacity, const std::function<void(QPainter&)>& draw);
