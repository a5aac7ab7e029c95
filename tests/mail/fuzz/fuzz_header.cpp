// Header, parameter and character-set decoding: any bytes give valid UTF-8 text. The first
// line of the input is the charset name, the rest the bytes.
#include "mail/MailParse.h"
#include "mail/Params.h"
#include "mail/Utf8.h"

#include <cstdint>
#include <cstdlib>

namespace {
void requireUtf8(const std::string& text) {
    if (!MailParse::Utf8::isValid(text)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    requireUtf8(MailParse::decodeHeader(bytes));
    size_t semicolon = bytes.find(';');
    for (const auto& [name, value] :
         MailParse::parseParams(bytes, semicolon == std::string_view::npos ? size : semicolon))
        requireUtf8(value);
    size_t lf = bytes.find('\n');
    if (lf != std::string_view::npos) {
        requireUtf8(MailParse::decodeText(bytes.substr(lf + 1), bytes.substr(0, lf)));
    }
    requireUtf8(MailParse::decodeText(bytes, std::nullopt));
    return 0;
}
