// The walk over one message's MIME tree, shared by parsing and attachment extraction so that
// attachment positions always agree.
#pragma once

#include "mail/MailParse.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MailParse {

struct EncodedRange {
    int64_t lo = 0; // the attachment's encoded body, lo inclusive
    int64_t hi = 0; // hi exclusive
    std::string cte;
};

struct Collector {
    std::vector<std::string> plain;
    std::vector<std::string> html;
    std::vector<Attachment> atts;
    std::vector<EncodedRange> ranges;
    int64_t parts = 0;
    int64_t skipped = 0; // walk calls the limits refused
    bool truncated = false;
    MessageLimits limits; // the whole message's, header blocks of attached messages included
};

// The header block of [from, to), its fields counted off `limits`: those past them are left out
// (the block and `limits` say so), so the body still starts where it does.
HeaderBlock parseHeaders(std::string_view buffer, size_t from, size_t to, MessageLimits& limits);

inline constexpr int64_t kMaxWalkCalls = 5000;
inline constexpr int kMaxDepth = 40;

void walk(std::string_view buffer, const std::vector<Header>& headers, size_t start, size_t end,
          int depth, Collector& collector);

// The decoded bytes of [lo, hi) under a transfer encoding.
std::string decodeBody(std::string_view buffer, size_t lo, size_t hi, std::string_view cte);

} // namespace MailParse
