#pragma once
// Removals answered by the engine's quick front, as the whole engine makes them: clean-delete
// (rows: id; each message moved to its account's Deleted Items keeping its origin folder, or
// with "purge" removed for good) and clean-purge (rows: id, Message-ID, subject, received; each
// message found in Deleted Items as the request describes it removed for good). Each change is
// appended to the change journal at once and the journal synchronised once for the request.
// Every row is judged before anything changes, so a run left to the whole engine has changed
// nothing. Plain C++ over POSIX.
#include "standin/quick/QuickMailbox.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuickRemoval {

using Rows = std::vector<std::vector<std::string_view>>;

// The answer rows of a clean-purge request (`ask`: nothing is removed, "deleted" tells the
// message is still in Deleted Items), or none when only the whole engine can answer it. The
// caller holds the id table's lock.
std::optional<std::string> purge(const std::string& root, const Rows& rows,
                                 const QuickMailbox::Places& places, bool ask);

// The answer rows of a clean-delete request (`forGood`: "purge" rather than "trash"), or none.
std::optional<std::string> remove(const std::string& root, const Rows& rows,
                                  const QuickMailbox::Places& places, bool forGood);

} // namespace QuickRemoval
