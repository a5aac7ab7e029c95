/*
 * Turns an arbitrary name into a single file name component of at most 255 bytes. Ill-formed UTF-8
 * is repaired first, because the later steps decode and cut by character. The path before the last
 * slash or backslash goes next, then control and direction characters, then outer whitespace,
 * which dropping a character may have exposed.
 */
#include "mail/MailParse.h"
#include "mail/Utf8.h"

namespace MailParse {

namespace {

constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxExtensionBytes = 32;

// The longest prefix of valid UTF-8 text of at most `limit` bytes that ends on a character.
std::string_view cutAtCharacter(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    // text[end] is the first byte left out; while it is a continuation byte, the cut would split a
    // character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

bool droppedFromNames(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string safeSaveName(std::string_view name) {
    std::string text = Utf8::isValid(name) ? std::string(name) : Utf8::repair(name).text;
    size_t slash = text.find_last_of("/\\");
    if (slash != std::string::npos) text.erase(0, slash + 1);
    std::string clean;
    clean.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t start = i;
        char32_t c = Utf8::next(text, i);
        if (!droppedFromNames(c)) clean.append(text, start, i - start);
    }
    clean = Utf8::trimWhitespace(clean);
    if (clean.empty() || clean == "." || clean == "..") clean = "(fără nume)";
    // Done before the length check, so the added byte is counted.
    if (clean.front() == '.') clean.insert(0, "_");
    if (clean.size() <= kMaxNameBytes) return clean;
    size_t dot = clean.rfind('.');
    std::string_view extension;
    if (dot != std::string::npos && dot > 0 && clean.size() - dot <= kMaxExtensionBytes)
        extension = std::string_view(clean).substr(dot);
    std::string_view stem = std::string_view(clean).substr(0, clean.size() - extension.size());
    // A 300-byte name ending in ".pdf" keeps 251 bytes of stem and the 4 of the extension.
    return std::string(cutAtCharacter(stem, kMaxNameBytes - extension.size())) +
           std::string(extension);
}

} // namespace MailParse
