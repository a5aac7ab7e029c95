// The message parser and attachment extraction over one message: they must agree on the
// attachments, every listed size must equal the extracted length, and parts left out by the
// limits never go unreported.
#include "mail/MailParse.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto message = MailParse::parseData(bytes);
    if (!message) {
        if (MailParse::attachmentDataOf(bytes, 0)) std::abort();
        return 0;
    }
    // Parts left out by the limits always show as a truncated message.
    if (message->skippedParts > 0 && !message->truncated) std::abort();
    for (size_t i = 0; i < message->attachments.size(); ++i) {
        auto content = MailParse::attachmentDataOf(bytes, static_cast<int64_t>(i));
        const auto& listed = message->attachments[i];
        if (!content || content->name != listed.name || content->mime != listed.mime ||
            static_cast<int64_t>(content->data.size()) != listed.size || listed.name.empty())
            std::abort();
        (void)MailParse::safeSaveName(listed.name);
    }
    if (MailParse::attachmentDataOf(bytes, static_cast<int64_t>(message->attachments.size())))
        std::abort();
    if (message->html) (void)MailParse::safeHTML(*message->html);
    return 0;
}
