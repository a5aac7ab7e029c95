#pragma once

namespace Ui {

// Brings the main window to the front and activates it: the first shown top-level window that
// is neither a dialog over another window nor one of the program's second windows, restored
// first when it is minimised.
void bringMainForward();

} // namespace Ui
