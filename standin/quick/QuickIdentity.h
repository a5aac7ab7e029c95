#pragma once
// Identity and verification questions (clean-check rows that give more than the id) answered
// by the engine's quick front from one message's facts row, file name and header block, with
// the words the whole engine gives. Plain C++; none wherever its reading might differ from the
// engine's (encoded or non-ASCII header text, a facts row the index does not hold, a flag the
// engine would bring into line first), which leaves the run to the whole engine.
#include "standin/quick/QuickMailbox.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuickIdentity {

// The answer word for a request row (id, Message-ID, subject, received, keep unread, keep
// flagged, folder id, folder name) about a message that lies at `where` (none: not in the
// mailbox).
std::optional<std::string> word(const std::vector<std::string_view>& row,
                                const QuickMailbox::Where* where);

} // namespace QuickIdentity
