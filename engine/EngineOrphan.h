#pragma once
#include <QString>

#include <chrono>
#include <functional>

// Stops an engine that an earlier, now dead, instance of the program left running.
namespace EngineOrphan {

// The hint that marks this program's engine in a command line: the engine script's file name
// ("engine.applescript"), or empty when the script is missing.
QString defaultHint();

// Waits between two looks at a stopping engine; empty: the real sleep.
using Pause = std::function<void(std::chrono::milliseconds)>;

// Reads run.lock and stops the engine it names only when the lock, the process table and the
// command line all agree that it is this program's engine and its parent is gone. Answers the
// outcome: "none", "unreadable", "stale", "unknown-lock", "parent-alive", "not-ours", "killed"
// or "survived". Blocks for up to about 7 seconds of pauses (5 after SIGTERM, 2 after SIGKILL):
// never on the main thread.
QString reap(const QString& engineHint = defaultHint(), const Pause& pause = {});

} // namespace EngineOrphan
