#pragma once
// The few file rules the engine's quick front shares with the id index, in plain C++.
#include <string>
#include <string_view>

namespace QuickFiles {

// Writes `data` to a new temporary file beside `path` with `mode`, then renames it over `path`
// (not synchronised: what it writes lasts only while it is used, or is made again).
bool writeAtomic(const std::string& path, std::string_view data, unsigned mode);

// Removes the temporary files writeAtomic() left beside `path` when it was stopped midway.
void removeTemporaries(const std::string& path);

// Valid UTF-8 without TAB, line breaks or the other characters that end a table row.
bool isCleanText(std::string_view text);

} // namespace QuickFiles
