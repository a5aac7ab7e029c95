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

// What the engine knows of a message when it opens it: its file, its facts and its flags.
struct Seen {
    QuickMailbox::Found file;
    int64_t received = 0;
    int flagStatus = 0;
    std::string flags; // the letters after ":2,"
};

// The message `id` that lies at `where`, as the engine's opening would take it; none when the
// engine would read it otherwise or bring it into line first.
std::optional<Seen> look(int64_t id, const QuickMailbox::Where& where);

// Whether every given part of an identity (an empty one is not given) is the message's, as the
// engine compares them; none when only the engine's decoding can tell.
std::optional<bool> matches(const Seen& m, std::string_view messageID, std::string_view subject,
                            std::string_view received);

// The answer word for a request row (id, Message-ID, subject, received, keep unread, keep
// flagged, folder id, folder name) about a message that lies at `where` (none: not in the
// mailbox).
std::optional<std::string> word(const std::vector<std::string_view>& row,
                                const QuickMailbox::Where* where);

} // namespace QuickIdentity
