#pragma once
// Content requests (clean-content rows: id, path of a new .eml file) answered by the engine's
// quick front: the message's file copied to the path, readable by the user only, never over
// anything that is there. Plain C++ over POSIX.
#include "standin/quick/QuickMailbox.h"

#include <optional>
#include <string>
#include <string_view>

namespace QuickContent {

// The answer word for a request about a message that lies at `where` (none: not in the
// mailbox): "ok", "missing" or "failed"; none when only the whole engine can tell.
std::optional<std::string> word(std::string_view id, const std::string& target,
                                const QuickMailbox::Where* where);

} // namespace QuickContent
