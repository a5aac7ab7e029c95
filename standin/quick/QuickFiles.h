#pragma once
// The few file rules the engine's quick front shares with the id index and the whole engine, in
// plain C++.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuickFiles {

// Runs of this mode only read the mailbox, so they may overlap one another: each holds a shared
// flock on this file beside run.lock for its whole run, and a run of any other mode starts only
// when none holds it.
inline constexpr const char* kSharedMode = "clean-check";
inline constexpr const char* kChecksLock = "run.lock.checks";

// Opens `checksLock` (the kChecksLock file) and takes its shared flock for a run of the shared
// mode: the descriptor, which holds it until closed; -1 when it cannot be had.
int shareChecks(const std::string& checksLock);
// Whether a run of the shared mode still holds its share of `checksLock`.
bool checksAtWork(const std::string& checksLock);

// The largest request (spec.tsv) a clean-* run reads: many times what the program sends in one
// batch. A larger one is refused unread, so a request cannot take memory without bound.
inline constexpr int64_t kMaxRequestBytes = int64_t(1) << 20;

// Writes `data` to a new temporary file beside `path` with `mode`, then renames it over `path`
// (not synchronised: what it writes lasts only while it is used, or is made again).
bool writeAtomic(const std::string& path, std::string_view data, unsigned mode);

// Valid UTF-8 without TAB, line breaks or the other characters that end a table row.
bool isCleanText(std::string_view text);

// 1 to 18 plain decimal digits, as the engine writes ids and pids: their value, else -1.
int64_t plainNumber(std::string_view digits);
// A whole number as the facts table writes it: an optional minus and up to 18 digits.
std::optional<int64_t> wholeNumber(std::string_view text);

// The parts of `text` between separators (one part when there is none).
std::vector<std::string_view> split(std::string_view text, char separator);
// Field `i` of a row, empty when the row is shorter.
std::string_view field(const std::vector<std::string_view>& row, size_t i);

} // namespace QuickFiles
