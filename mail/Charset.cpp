/*
 * Turns mail bytes into UTF-8 text under the character set a message declares. The name is
 * normalised and sorted into a group, which selects tolerant UTF-8, the UTF-16 decoder here, or an
 * ICU conversion. Where ICU does not know the name or rejects the bytes, the tolerant path takes
 * over, so a wrong label still tends to give readable text. A leading byte order mark is removed
 * last, whichever way was taken.
 */
#include "mail/Charset.h"

#include "mail/Ascii.h"
#include "mail/CharsetConverter.h"
#include "mail/MailParse.h"
#include "mail/Utf8.h"

#include <algorithm>
#include <array>
#include <optional>

namespace MailParse {

namespace {

enum class Group { Utf8, Ascii, Utf16, Latin1, Latin2, Cp1250, Cp1252, MacRoman, Other };

struct GroupNames {
    Group group;
    std::initializer_list<std::string_view> names;
};

Group groupOf(std::string_view name) {
    // Names are compared exactly, so entries must be in lower case and the caller must pass a
    // normalised name.
    static const std::array<GroupNames, 8> groups{{
        {Group::Utf8, {"", "utf-8", "utf8"}},
        {Group::Ascii,
         {"us-ascii", "ascii", "ansi_x3.4-1968", "iso646-us", "unknown-8bit", "x-unknown",
          "default", "7bit", "8bit"}},
        {Group::Utf16, {"utf-16", "utf16", "utf-16le", "utf-16be", "ucs-2", "unicode"}},
        {Group::Latin1,
         {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1", "iso-ir-100", "cp819"}},
        {Group::Latin2, {"iso-8859-2", "iso8859-2", "iso_8859-2", "latin2", "l2", "iso-ir-101"}},
        {Group::Cp1250, {"windows-1250", "cp1250", "x-cp1250", "ms-ee"}},
        {Group::Cp1252, {"windows-1252", "cp1252", "x-cp1252"}},
        {Group::MacRoman, {"macroman", "mac-roman", "x-mac-roman", "macintosh", "mac"}},
    }};
    for (const auto& g : groups)
        if (std::find(g.names.begin(), g.names.end(), name) != g.names.end()) return g.group;
    return Group::Other;
}

// The ICU name of each fixed single-byte group.
std::string_view converterName(Group g) {
    switch (g) {
    case Group::Latin1:
        return "ISO-8859-1";
    case Group::Latin2:
        return "ISO-8859-2";
    case Group::Cp1250:
        return "windows-1250";
    case Group::Cp1252:
        return "windows-1252";
    case Group::MacRoman:
        return "macintosh";
    default:
        return "";
    }
}

// Lowers ASCII letters, then strips blanks, tabs and quotes from the two ends only: a quoted
// "UTF-8" with a space after it becomes utf-8.
std::string normalisedName(std::string_view charset) {
    std::string name;
    name.reserve(charset.size());
    for (char c : charset)
        name.push_back(Ascii::toLower(c));
    auto strip = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    size_t b = 0, e = name.size();
    while (b < e && strip(name[b]))
        ++b;
    while (e > b && strip(name[e - 1]))
        --e;
    return name.substr(b, e - b);
}

// 0xC0 and 0xC1 are left out because they could only begin overlong forms.
bool isLead(unsigned char b) {
    return b >= 0xC2 && b <= 0xF7;
}
bool isCont(unsigned char b) {
    return b >= 0x80 && b <= 0xBF;
}

// How many bytes of an incomplete last sequence to cut, or 0.
size_t incompleteTail(std::string_view bytes) {
    auto at = [&](size_t fromEnd) {
        return static_cast<unsigned char>(bytes[bytes.size() - fromEnd]);
    };
    size_t n = bytes.size();
    // at(1) is the last byte. The cases are a lead byte alone, a lead of three or four bytes with
    // one continuation, and a lead of four with two. Text ending in E2 82 loses 2 bytes. The size
    // tests leave at least one byte after the cut.
    if (n >= 2 && isLead(at(1))) return 1;
    if (n >= 3 && at(2) >= 0xE0 && at(2) <= 0xF7 && isCont(at(1))) return 2;
    if (n >= 4 && at(3) >= 0xF0 && at(3) <= 0xF7 && isCont(at(2)) && isCont(at(1))) return 3;
    return 0;
}

} // namespace

// Tries the strictest reading first. Valid UTF-8 is returned unchanged, and only then is damage
// considered: a sequence cut off at the end, a few bad bytes inside, and finally the guess that
// the text is not UTF-8 at all.
std::string utf8Tolerant(std::string_view bytes, bool lossyOK) {
    if (Utf8::isValid(bytes)) return std::string(bytes);
    if (lossyOK) {
        size_t cut = incompleteTail(bytes);
        if (cut > 0) {
            auto shortened = bytes.substr(0, bytes.size() - cut);
            // The cut is used only if it was the sole damage; otherwise the repair below works on
            // the full bytes.
            if (Utf8::isValid(shortened)) return std::string(shortened);
        }
        auto repaired = Utf8::repair(bytes);
        // Fewer than 3 replacements, or less than one per 100 bytes, still counts as UTF-8. 10 in
        // 2000 bytes pass (1000 < 2000); 3 in 200 do not (300 >= 200), and the bytes are then read
        // as windows-1252.
        if (repaired.replacements < 3 || repaired.replacements * 100 < bytes.size())
            return std::move(repaired.text);
    }
    if (auto text = CharsetConverter::toUtf8("windows-1252", bytes)) return *text;
    if (auto text = CharsetConverter::toUtf8("ISO-8859-1", bytes)) return *text;
    return {};
}

std::string decodeUTF16(std::string_view bytes, std::string_view hint) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool little = false;
    size_t start = 0;
    // A byte order mark outranks the hint, and its two bytes are skipped.
    if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
        start = 2;
    } else if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
        little = true;
        start = 2;
    } else if (hint == "utf-16le") {
        little = true;
    } else if (hint != "utf-16be" && bytes.size() >= 2) {
        // With neither mark nor explicit order, the first pair decides: 41 00 looks like a
        // little-endian "A". Other pairs are read as big-endian.
        little = byte(1) == 0 && byte(0) != 0;
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    auto unitAt = [&](size_t i) -> char32_t {
        return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
    };
    size_t i = start;
    // A single byte left over at the end is dropped.
    while (i + 1 < bytes.size()) {
        char32_t u = unitAt(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            char32_t low = unitAt(i);
            // Only a matching low half is consumed; another unit stays in place and is decoded by
            // the next round. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += 2;
                Utf8::appendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A surrogate without its partner has no UTF-8 form, so it becomes U+FFFD.
        Utf8::appendCodePoint(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    return out;
}

std::string romanianCommaBelow(std::string text) {
    // U+015E, U+015F, U+0162, U+0163 are C5 9E, C5 9F, C5 A2, C5 A3; their comma-below
    // forms U+0218 to U+021B are C8 98 to C8 9B, the same length.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // In valid UTF-8, C5 occurs only as a lead byte, so a match is the start of a character.
        if (static_cast<unsigned char>(text[i]) != 0xC5) continue;
        auto second = static_cast<unsigned char>(text[i + 1]);
        unsigned char folded = 0;
        if (second == 0x9E || second == 0x9F) folded = second - 0x9E + 0x98;
        if (second == 0xA2 || second == 0xA3) folded = second - 0xA2 + 0x9A;
        if (folded == 0) continue;
        text[i] = static_cast<char>(0xC8);
        text[i + 1] = static_cast<char>(folded);
        ++i;
    }
    return text;
}

std::string decodeText(std::string_view bytes, std::optional<std::string_view> charset) {
    std::string name = normalisedName(charset.value_or(""));
    Group group = groupOf(name);
    std::string text;
    switch (group) {
    case Group::Utf8:
    case Group::Ascii:
        // Only an explicit UTF-8 label permits lossy repair. Under an ASCII label, bytes that are
        // not valid UTF-8 go straight to the single-byte sets.
        text = utf8Tolerant(bytes, name == "utf-8" || name == "utf8");
        break;
    case Group::Utf16:
        text = decodeUTF16(bytes, name);
        break;
    case Group::Latin1:
    case Group::Cp1252:
    case Group::MacRoman:
    case Group::Latin2:
    case Group::Cp1250: {
        auto converted = CharsetConverter::toUtf8(converterName(group), bytes);
        if (!converted)
            text = utf8Tolerant(bytes, false);
        else if (group == Group::Latin2 || group == Group::Cp1250)
            text = romanianCommaBelow(std::move(*converted));
        else
            text = std::move(*converted);
        break;
    }
    case Group::Other: {
        std::optional<std::string> converted;
        // Names outside the groups come from the message, so they reach the converter only when
        // registered.
        if (CharsetConverter::isKnownIanaName(name))
            converted = CharsetConverter::toUtf8(name, bytes);
        text = converted ? std::move(*converted) : utf8Tolerant(bytes, false);
        break;
    }
    }
    // Done after conversion, since the mark is then the same three bytes for each source set. Only
    // one is removed.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

} // namespace MailParse
