#pragma once

// The program's second windows as the main window's screens reach them: the review window, in
// which the user chooses what to delete, and the archive window. Whoever makes a window
// registers it here for as long as it lives; a program without one leaves its place empty.
namespace Ui {

class WindowDoor {
public:
    virtual ~WindowDoor() = default;
    // Shows the window in front, making it on first use.
    virtual void show() = 0;
    virtual void close() = 0;
};

struct SecondWindows {
    WindowDoor* review = nullptr;
    WindowDoor* archive = nullptr;
};

// Main thread only.
SecondWindows& secondWindows();

} // namespace Ui
