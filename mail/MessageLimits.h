// What one message may hold over all its parts, so that a crafted message never takes memory out
// of proportion to its bytes: past these, header fields and parameters are left out and the
// message says it was truncated.
#pragma once

#include <cstdint>

namespace MailParse {

// Far more than a message of the most parts the walk takes needs.
inline constexpr int64_t kMaxHeaderFields = 50'000;
inline constexpr int64_t kMaxParams = 50'000;

// What a message has left, counted down by each of its header blocks and parameter lists.
struct MessageLimits {
    int64_t headerFields = kMaxHeaderFields;
    int64_t params = kMaxParams;
    bool reached = false; // something was left out
};

} // namespace MailParse
