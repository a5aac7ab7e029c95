#pragma once
// Purges (clean-purge rows: id, Message-ID, subject, received) answered by the engine's quick
// front: each message found in Deleted Items as the request describes it is removed for good
// and its removal appended to the change journal at once, the journal synchronised once for the
// request, as the whole engine does. Every row is judged before anything is removed, so a run
// left to the whole engine has changed nothing. Plain C++ over POSIX.
#include "standin/quick/QuickMailbox.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuickPurge {

// The answer rows for the request (`ask`: nothing is removed, "deleted" tells the message is
// still in Deleted Items), or none when only the whole engine can answer it. The caller holds
// the id table's lock.
std::optional<std::string> answer(const std::string& root,
                                  const std::vector<std::vector<std::string_view>>& rows,
                                  const QuickMailbox::Places& places, bool ask);

} // namespace QuickPurge
