// The names files carry while they are written, before one rename gives them their own. A run
// killed in between leaves such a file behind, which a later run removes: each naming rule is
// written here once, for the writer that makes the name and the sweep that takes it back, so a
// sweep removes only what the program made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace TemporaryNames {

// An atomic rewrite's (Files::writeAtomic, the engine's quick front): `name`, ".tmp-" and 16
// lower-case hexadecimal digits chosen at random; empty when no random bytes could be had.
std::string ofAtomicWrite(std::string_view name);
// Also the shorter lower-case letters and digits earlier versions chose.
bool isOfAtomicWrite(std::string_view entry, std::string_view name);

// The zip library's while it writes the archive `name`: `name`, "." and 6 letters or digits.
bool isOfArchive(std::string_view entry, std::string_view name);

// A message the engine imports, made in its folder's tmp (where only such a name is its own):
// the seconds since 1970, ".R", 32 lower-case hexadecimal digits chosen at random and
// ".restored". It stays the message's unique name once it moves into cur.
std::string ofImport(int64_t seconds);
bool isOfImport(std::string_view entry);

// Removes the regular files directly inside `folder` whose names `isTemporary` accepts (never a
// link, a folder or a FIFO): how many.
int sweep(const std::string& folder, const std::function<bool(std::string_view)>& isTemporary);

// Removes what atomic rewrites of the file at `path` left beside it. Only for a writer that
// knows no other rewrites `path` meanwhile.
int sweepAtomicWrites(const std::string& path);

} // namespace TemporaryNames
