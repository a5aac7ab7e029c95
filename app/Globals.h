#pragma once
#include <QColor>
#include <QList>

class Model;

// A colour with one value for the light appearance and one for the dark, picked when drawn.
struct AppearanceColor {
    QColor light;
    QColor dark;
};

// A linear gradient whose stops are spread evenly from one edge to the opposite one.
struct EdgeGradient {
    QList<AppearanceColor> stops;
    Qt::Edge from = Qt::TopEdge;
    Qt::Edge to = Qt::BottomEdge;
};

// Process-wide values the shell and the screens read; set once by Globals::init().
extern EdgeGradient brandGradient; // the accent, flat, in both appearances
extern QColor okGreen;             // the fixed status-dot green
extern Model* gModel;              // the one model; null until the window scene creates it
extern double gWindowH;            // main window height, points
extern double navWidth;            // width of the large buttons, points

namespace Globals {

// Builds the text table, then sets the values above. Runs before the command line is read.
void init();

} // namespace Globals
