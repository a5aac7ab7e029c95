#pragma once
#include <functional>

namespace testing_support {

// Runs the event loop until `done` holds, at most `ms` milliseconds (-1: no limit); false when
// it still does not. What a test waits for may come from another thread or process without an
// event, so `done` is asked again every few milliseconds; in between the loop sleeps until an event
// or the next look, leaving the processors to the engines and programs the test waits for.
bool waitUntil(const std::function<bool()>& done, int ms = 30000);

// Runs the event loop for `ms` milliseconds, for results that must not arrive.
void runEventsFor(int ms);

} // namespace testing_support
