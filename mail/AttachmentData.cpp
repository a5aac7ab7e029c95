/*
 * Fetches one attachment of a message by its position, parsing the message again and decoding only
 * the body that was asked for. The two entry points that take a file differ in how they open it;
 * both hand the bytes they read to the in-memory one.
 */
#include "mail/MailParse.h"
#include "mail/MessageFile.h"
#include "mail/MimeWalk.h"

namespace MailParse {

std::optional<AttachmentContent> attachmentDataOf(std::string_view data, int64_t index) {
    if (data.empty() || index < 0) return std::nullopt;
    Collector collector; // within the limits of parse(), so positions agree with its list
    HeaderBlock block = parseHeaders(data, 0, data.size(), collector.limits);
    if (block.list.empty()) return std::nullopt;
    walk(data, block.list, block.bodyStart, data.size(), 0, collector);
    auto i = static_cast<size_t>(index);
    // The walk fills the attachments and their encoded ranges as parallel lists, so one index must
    // be valid in both.
    if (i >= collector.atts.size() || i >= collector.ranges.size()) return std::nullopt;
    const EncodedRange& range = collector.ranges[i];
    AttachmentContent content;
    content.name = std::move(collector.atts[i].name);
    content.mime = std::move(collector.atts[i].mime);
    // The range holds offsets into the whole message, still in transfer encoding, so the same data
    // must be passed here as to the walk.
    content.data =
        decodeBody(data, static_cast<size_t>(range.lo), static_cast<size_t>(range.hi), range.cte);
    return content;
}

std::optional<AttachmentContent> attachmentData(const std::filesystem::path& path, int64_t index,
                                                int64_t maxBytes) {
    // A negative index is refused before the file is touched.
    if (index < 0) return std::nullopt;
    const auto contents = MessageFile::read(path, maxBytes, RegularFile::Over::refuse);
    return contents ? attachmentDataOf(contents->bytes, index) : std::nullopt;
}

std::optional<AttachmentContent> attachmentDataBeneath(const Beneath::Root& root,
                                                       std::string_view relative, int64_t index,
                                                       int64_t maxBytes) {
    if (index < 0) return std::nullopt;
    const Beneath::File file = root.open(relative);
    if (!file.isOpen()) return std::nullopt;
    // The descriptor belongs to `file`, which must stay in scope until the read is over.
    const auto contents = MessageFile::readOpen(file.fd.get(), maxBytes, RegularFile::Over::refuse);
    return contents ? attachmentDataOf(contents->bytes, index) : std::nullopt;
}

} // namespace MailParse
