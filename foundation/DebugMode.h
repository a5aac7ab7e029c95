#pragma once

// Whether the program writes its debug lines: forced by DOVANE_DEBUG=1, or switched on by the
// user for 24 hours. Safe from any thread.
namespace DebugMode {

inline constexpr int hours = 24;

// May switch an expired mode off, which writes a log line. Never ask it while holding a lock
// that logging takes.
bool on();
void set(bool on);

} // namespace DebugMode
