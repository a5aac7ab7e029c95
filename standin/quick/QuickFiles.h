#pragma once
// The few file rules the engine's quick front shares with the id index, in plain C++.
#include <string>
#include <string_view>

namespace QuickFiles {

// Runs of this mode only read the mailbox, so they may overlap one another: each holds a shared
// flock on this file beside run.lock for its whole run, and a run of any other mode starts only
// when none holds it.
inline constexpr const char* kSharedMode = "clean-check";
inline constexpr const char* kChecksLock = "run.lock.checks";

// Writes `data` to a new temporary file beside `path` with `mode`, then renames it over `path`
// (not synchronised: what it writes lasts only while it is used, or is made again).
bool writeAtomic(const std::string& path, std::string_view data, unsigned mode);

// Removes the temporary files writeAtomic() left beside `path` when it was stopped midway.
void removeTemporaries(const std::string& path);

// Valid UTF-8 without TAB, line breaks or the other characters that end a table row.
bool isCleanText(std::string_view text);

} // namespace QuickFiles
