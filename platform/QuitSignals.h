#pragma once
#include <functional>

namespace platform {

// Turns SIGTERM and SIGINT (a session's logout, Ctrl-C in a terminal) into `quit`, called on
// the main thread by the event loop, so they end the program as its own Quit does. Call once,
// on the main thread, after the application object exists. False when it could not be set up.
bool quitOnSignals(std::function<void()> quit);

} // namespace platform
