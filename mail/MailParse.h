// The MIME parser of exported messages: headers, body texts, attachments and safe HTML.
// Plain C++ with ICU, no Qt, so it can be fuzzed on its own. Nothing here throws or logs.
#pragma once

#include "base/Beneath.h"
#include "mail/MessageLimits.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MailParse {

// Texts are UTF-8 std::strings; byte buffers are std::string / std::string_view.

struct Attachment {
    std::string name; // display name, never empty
    std::string mime; // "type/subtype", lower case
    int64_t size = 0; // decoded size, counted without decoding
    bool operator==(const Attachment&) const = default;
};

struct Message {
    std::string subject;
    std::string from;
    std::string to;
    std::string cc;
    std::string date;
    std::string messageID;
    std::string text;
    std::optional<std::string> html;
    std::vector<Attachment> attachments;
    // The file was cut at the read limit, a multipart body ended without its closing delimiter,
    // the part or depth limit left parts out, or the header field or parameter limit left
    // fields or parameters out.
    bool truncated = false;
    // Parts the part and depth limits left out (a part left out counts once, whatever it
    // holds), so a screen can say that attachments may be missing.
    int64_t skippedParts = 0;
    bool operator==(const Message&) const = default;
};

struct Header {
    std::string name;  // lower case
    std::string value; // raw bytes after the colon, unfolded
};

struct HeaderBlock {
    std::vector<Header> list;
    size_t bodyStart = 0;
    bool truncated = false; // fields past the header field limit were left out
};

struct AttachmentContent {
    std::string name;
    std::string mime;
    std::string data;
};

inline constexpr int64_t kDefaultMaxBytes = 67'108'864;
inline constexpr int64_t kDefaultAttachmentMaxBytes = 268'435'456;

// Reads at most maxBytes of a regular file; a longer file is cut and flagged truncated.
std::optional<Message> parse(const std::filesystem::path& path,
                             int64_t maxBytes = kDefaultMaxBytes);
std::optional<Message> parseData(std::string_view data, bool truncated = false);
// The same from a descriptor open for reading on the message file.
std::optional<Message> parseOpen(int fd, int64_t maxBytes = kDefaultMaxBytes);

// The header block of [from, to), at most kMaxHeaderFields fields of it.
HeaderBlock parseHeaders(std::string_view buffer, size_t from, size_t to);

// The bytes of attachment `index` (its position in Message::attachments). A file over
// maxBytes is refused, not cut.
std::optional<AttachmentContent> attachmentData(const std::filesystem::path& path, int64_t index,
                                                int64_t maxBytes = kDefaultAttachmentMaxBytes);
std::optional<AttachmentContent> attachmentDataOf(std::string_view data, int64_t index);

// A message of an export named by a path taken from its manifest, metadata, ledger or index
// (`relative`, as "Folder/Sub/1.eml"): every reader of such a path (the archive, the free-space
// browse, restore) opens it through these, beneath the export's root (a Beneath::Root on the
// export folder, opened once per export). No link is followed on the way and no component may
// climb with "..", so a folder swapped for a link can never make them read a file outside the
// export; such a path gives nothing, as a missing file does.
std::optional<Message> parseBeneath(const Beneath::Root& root, std::string_view relative,
                                    int64_t maxBytes = kDefaultMaxBytes);
std::optional<AttachmentContent>
attachmentDataBeneath(const Beneath::Root& root, std::string_view relative, int64_t index,
                      int64_t maxBytes = kDefaultAttachmentMaxBytes);

// The file name to use when saving an attachment whose display name is `name`.
std::string safeSaveName(std::string_view name);
// Characters a file name never keeps: controls, and the marks that reorder text, which can make
// "exe.txt" read as "txt.exe".
bool droppedFromNames(char32_t c);

// Decoders.
std::string base64Decode(std::string_view buffer, size_t from, size_t to);
int64_t base64Size(std::string_view buffer, size_t from, size_t to);
std::string decodeHeader(std::string_view bytes);
std::string decodeText(std::string_view bytes, std::optional<std::string_view> charset);
std::string htmlToText(std::string_view html);
std::string decodeEntities(std::string_view bytes);

// HTML for the web view: no scripts, no outside loads, the policy meta first in the head and
// the UTF-8 declaration after it. Every link target but a fragment of the document ("#part")
// is "#", so no press, hover or click on a link reaches a host; "<" and ">" are never raw in an
// attribute value. The message's own charset declarations are removed and no control byte but
// TAB, LF, FF and CR is kept, so no text can switch the document to an encoding that swallows
// quotes (ISO-2022-JP's ESC sequences).
// Whoever displays the result must load it as UTF-8: the web view gets the bytes with the type
// "text/html;charset=UTF-8", so the load itself fixes the encoding whatever the document holds.
inline constexpr std::string_view cspMeta =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
    "style-src 'unsafe-inline'\">";
inline constexpr std::string_view charsetMeta = "<meta charset=\"utf-8\">";
std::string safeHTML(std::string_view html);

} // namespace MailParse
