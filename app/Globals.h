#pragma once

class Model;

// Process-wide values the program reads; set once by Globals::init(). The colours and sizes the
// screens draw with live in their theme and controls.
extern Model* gModel;   // the one model; null until the window scene creates it
extern double gWindowH; // main window height, points

namespace Globals {

// Builds the text table, then sets the values above. Runs before the command line is read.
void init();

} // namespace Globals
