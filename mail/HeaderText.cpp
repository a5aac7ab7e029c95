/*
 * Trims, decodes and lower-cases raw header bytes, with no state shared between the helpers.
 */
#include "mail/HeaderText.h"

#include "mail/Ascii.h"
#include "mail/Utf8.h"

namespace MailParse {

std::string_view trimmed(std::string_view bytes) {
    size_t b = 0, e = bytes.size();
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // trimmed as blanks.
    while (b < e && static_cast<unsigned char>(bytes[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(bytes[e - 1]) <= 0x20)
        --e;
    return bytes.substr(b, e - b);
}

std::string looseString(std::string_view bytes) {
    if (Utf8::isValid(bytes)) return std::string(bytes);
    return Utf8::fromLatin1(bytes);
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Ascii::toLower(c);
    return out;
}

} // namespace MailParse
