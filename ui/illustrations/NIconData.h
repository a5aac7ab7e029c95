#pragma once
#include <QPointF>
#include <QtGlobal>
#include <vector>

// The envelope illustration's sheet, in its 1024-unit design square (y grows downwards): its
// outline, the writing on it, the crumpled shading, the fold lines and the four tapes. Each table
// is built once, on first use, and shared.
namespace NIconData {

using Points = std::vector<QPointF>;

struct Line {
    Points points;
    double width;
    quint32 color; // 0xRRGGBB
};

// A filled polygon, white or black, at a low opacity.
struct Shade {
    Points points;
    bool white;
    double opacity;
};

struct Cross {
    Points points;
    quint32 color;
    double width;
    double opacity;
};

struct Tape {
    double x;
    double y;
    double angle; // degrees
    quint32 color;
};

const Points& paper();
const std::vector<Line>& lines();
const std::vector<Shade>& facets();
const std::vector<Shade>& quads();
const std::vector<Points>& creases();
const std::vector<Cross>& cross();
const std::vector<Tape>& scotch();

} // namespace NIconData
