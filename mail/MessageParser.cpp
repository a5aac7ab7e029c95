/*
 * Turns the bytes of a message into a Message. The file entry points read through MessageFile, and
 * parseRead trims the result and passes it to parseData; parseBuffer then splits off the top
 * header block, fills the address and subject fields from it and lets walk collect texts and
 * attachments from the rest. One Collector lives for the whole message, so its limits are spent by
 * the top headers and the parts together. Input without a single header field is no message and
 * gives nothing.
 */
#include "mail/HeaderText.h"
#include "mail/MailParse.h"
#include "mail/MessageFile.h"
#include "mail/MimeWalk.h"
#include "mail/Utf8.h"

#include <limits>

namespace MailParse {

namespace {

// Compared before a folded line is added, so the last line accepted may carry a value past this
// size; later ones are dropped.
constexpr size_t kFoldCap = 0xFFFFF;

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Zero means the line is no field. "Subject: x" gives 7, while ": x" and "Two words: x" give 0,
// the latter because a space is no token character.
size_t headerNameLength(std::string_view line) {
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return 0;
    for (size_t i = 0; i < colon; ++i)
        if (!isTokenChar(line[i])) return 0;
    return colon;
}

// The view points into `headers`, so the list must outlive it. When a field is repeated the first
// one wins, and a missing field reads as empty.
std::string_view firstValue(const std::vector<Header>& headers, std::string_view name) {
    for (const auto& h : headers)
        if (h.name == name) return h.value;
    return {};
}

// Repeated fields are all kept: two To fields "a" and "b" give "a, b". Values that decode to
// nothing are passed over, so they leave no stray comma.
std::string joinedDecoded(const std::vector<Header>& headers, std::string_view name) {
    std::string out;
    for (const auto& h : headers) {
        if (h.name != name) continue;
        std::string text = decodeHeader(h.value);
        if (text.empty()) continue;
        if (!out.empty()) out += ", ";
        out += text;
    }
    return out;
}

// The line feed depends on the position, not the content, so an empty part still leaves its line:
// "a", "" and "b" give "a", a blank line, then "b".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.push_back('\n');
        out += parts[i];
    }
    return out;
}

std::optional<Message> parseBuffer(std::string_view buffer, bool truncated) {
    Collector collector;
    // Draws on the collector's limits rather than fresh ones, so the fields read here lower what
    // the parts may still use.
    HeaderBlock block = parseHeaders(buffer, 0, buffer.size(), collector.limits);
    if (block.list.empty()) return std::nullopt;
    Message m;
    m.subject = decodeHeader(firstValue(block.list, "subject"));
    m.from = decodeHeader(firstValue(block.list, "from"));
    m.to = joinedDecoded(block.list, "to");
    m.cc = joinedDecoded(block.list, "cc");
    m.date = looseString(trimmed(firstValue(block.list, "date")));
    m.messageID = looseString(trimmed(firstValue(block.list, "message-id")));
    walk(buffer, block.list, block.bodyStart, buffer.size(), 0, collector);
    if (!collector.html.empty()) m.html = joined(collector.html);
    m.text = joined(collector.plain);
    // A message with HTML but no readable plain text still gets a text, derived from the HTML.
    // This has to follow the walk, which fills both lists.
    if (m.html && Utf8::isAllWhitespace(m.text)) m.text = htmlToText(*m.html);
    m.attachments = std::move(collector.atts);
    m.truncated = truncated || collector.truncated || collector.limits.reached;
    m.skippedParts = collector.skipped;
    return m;
}

// The read limit for a parse: one byte past maxBytes tells a longer file.
int64_t readLimit(int64_t maxBytes) {
    return maxBytes == std::numeric_limits<int64_t>::max() ? maxBytes : maxBytes + 1;
}

// With maxBytes 100 the read asks for 101 bytes. If 101 arrive, the message is flagged truncated
// and the extra byte is dropped before parsing; exactly 100 from a 100-byte file pass unflagged.
std::optional<Message> parseRead(std::optional<MessageFile::Contents> contents, int64_t maxBytes) {
    if (!contents) return std::nullopt;
    bool truncated =
        contents->fileSize > maxBytes || static_cast<int64_t>(contents->bytes.size()) > maxBytes;
    if (static_cast<int64_t>(contents->bytes.size()) > maxBytes)
        contents->bytes.resize(static_cast<size_t>(maxBytes));
    return parseData(contents->bytes, truncated);
}

} // namespace

// For callers outside a message walk: the block gets a full set of limits of its own.
HeaderBlock parseHeaders(std::string_view buffer, size_t from, size_t to) {
    MessageLimits limits;
    return parseHeaders(buffer, from, to, limits);
}

// Reads lines until the block ends and says where the body begins. A blank line ends it with the
// body after that line; a line that is no field ends it with the body at that line, so its text is
// kept. Before the first field a "From " line, as mailbox files have, is skipped, and another
// non-field line means there is no header and the body starts at `from`.
HeaderBlock parseHeaders(std::string_view buffer, size_t from, size_t to, MessageLimits& limits) {
    HeaderBlock block;
    to = std::min(to, buffer.size());
    if (from >= to) {
        block.bodyStart = to;
        return block;
    }
    size_t lineStart = from;
    bool sawField = false; // a field line came, kept or not
    bool keeping = false;  // the last field line was kept: its folded lines continue it
    while (lineStart < to) {
        size_t lf = buffer.find('\n', lineStart);
        size_t lineEnd = (lf == std::string_view::npos || lf >= to) ? to : lf;
        size_t next = lineEnd < to ? lineEnd + 1 : to;
        size_t contentEnd = lineEnd;
        // The CR goes only when an LF follows within the range; a CR as the very last byte stays
        // part of the line.
        if (lineEnd < to && contentEnd > lineStart && buffer[contentEnd - 1] == '\r') --contentEnd;
        std::string_view line = buffer.substr(lineStart, contentEnd - lineStart);
        if (line.empty()) {
            block.bodyStart = next;
            return block;
        }
        // An indented line before the first field is no continuation; it falls through and marks
        // the range as having no header.
        if ((line[0] == ' ' || line[0] == '\t') && sawField) {
            size_t skip = line.find_first_not_of(" \t");
            // When the last field was left out, its folded lines are swallowed here. Without
            // `keeping` they would be added to the field kept before it.
            if (std::string* value = keeping ? &block.list.back().value : nullptr;
                value && value->size() <= kFoldCap) {
                // The fold and its indentation shrink to one space: "a", then a tab and "b" on the
                // next line, give "a b".
                value->push_back(' ');
                if (skip != std::string_view::npos) value->append(line.substr(skip));
            }
        } else if (size_t nameLength = headerNameLength(line)) {
            sawField = true;
            keeping = limits.headerFields > 0;
            if (keeping) {
                --limits.headerFields;
                std::string_view rest = line.substr(nameLength + 1);
                size_t skip = rest.find_first_not_of(" \t");
                rest = skip == std::string_view::npos ? std::string_view() : rest.substr(skip);
                block.list.push_back({lowerAscii(line.substr(0, nameLength)), std::string(rest)});
            } else {
                // Reading goes on after the limit, because bodyStart must still land behind the
                // whole header block.
                block.truncated = limits.reached = true;
            }
        } else if (sawField) {
            block.bodyStart = lineStart;
            return block;
        } else if (!(line.size() >= 5 && line.starts_with("From "))) {
            // No header at all: a message is refused for the empty list, and a MIME part is
            // plain text from its first byte.
            block.bodyStart = from;
            return block;
        }
        lineStart = next;
    }
    // The range ended inside the headers, so the body is empty.
    block.bodyStart = to;
    return block;
}

std::optional<Message> parseData(std::string_view data, bool truncated) {
    if (data.empty()) return std::nullopt;
    return parseBuffer(data, truncated);
}

std::optional<Message> parse(const std::filesystem::path& path, int64_t maxBytes) {
    if (maxBytes <= 0) return std::nullopt;
    return parseRead(MessageFile::read(path, readLimit(maxBytes)), maxBytes);
}

std::optional<Message> parseOpen(int fd, int64_t maxBytes) {
    if (maxBytes <= 0) return std::nullopt;
    return parseRead(MessageFile::readOpen(fd, readLimit(maxBytes)), maxBytes);
}

std::optional<Message> parseBeneath(const Beneath::Root& root, std::string_view relative,
                                    int64_t maxBytes) {
    // `file` stays in scope until parseOpen returns, as its descriptor is read during that call.
    const Beneath::File file = root.open(relative);
    return file.isOpen() ? parseOpen(file.fd.get(), maxBytes) : std::nullopt;
}

} // namespace MailParse
