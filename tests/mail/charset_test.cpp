/*
 * Checks how mail bytes become UTF-8 text, against tables read from the data folder and against
 * byte cases written inline. The table tests feed the converter and the UTF-8 repair directly, so
 * a mismatch there points at one step. The decodeText cases run the whole path, from the charset
 * name through conversion or fallback to the final text. The tests share only constant data and
 * can run in any order.
 */
#include "mail/Charset.h"
#include "mail/CharsetConverter.h"
#include "mail/MailParse.h"
#include "mail/Utf8.h"
#include "tests/mail/MailTestData.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace MailParse;

namespace {

// Gives the form the tables use: upper-case hex of at least four digits, joined by "+", so the
// bytes C8 99 give "0219". The loop ends only because Utf8::next moves i past the character it
// reads.
std::string codePointsOf(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char buf[16];
        snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : "+",
                 static_cast<unsigned>(Utf8::next(text, i)));
        out += buf;
    }
    return out;
}

// Where ICU departs from Python's codecs: ICU maps the bytes that Windows-1250 and
// Windows-1252 leave unassigned to the C1 control of the same value (as browsers do), while
// Python rejects them. The tolerant fallback therefore never sees these bytes.
const std::map<std::string, std::set<int>> kIcuMapsUnassignedToC1 = {
    {"windows-1250", {0x81, 0x83, 0x88, 0x90, 0x98}},
    {"windows-1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
};

TEST(CharsetTables, SingleByteTablesMatchPythonCodecs) {
    for (std::string name :
         {"iso-8859-1", "iso-8859-2", "windows-1250", "windows-1252", "macintosh"}) {
        auto lines = mailtest::readLines(mailtest::dataPath("charset-" + name + ".tsv"));
        // A missing or cut table stops the test here; without this, an empty one would pass with
        // nothing compared.
        ASSERT_EQ(lines.size(), 256u) << name;
        for (const auto& line : lines) {
            auto fields = mailtest::splitTabs(line);
            int byte = std::stoi(fields[0], nullptr, 16);
            // Built by count, so that byte 00 arrives as a one-byte string; a C string would end
            // at it.
            auto got = CharsetConverter::toUtf8(name, std::string(1, static_cast<char>(byte)));
            ASSERT_TRUE(got) << name << " " << fields[0];
            std::string expected = fields[1];
            auto differs = kIcuMapsUnassignedToC1.find(name);
            // For these bytes the table must hold "-", and the expected value is then built from
            // the byte itself: 81 in windows-1250 becomes "0081", the four digits that
            // codePointsOf prints.
            if (differs != kIcuMapsUnassignedToC1.end() && differs->second.count(byte)) {
                EXPECT_EQ(expected, "-");
                expected = fields[0].size() == 2 ? "00" + fields[0] : fields[0];
            }
            EXPECT_EQ(codePointsOf(*got), expected) << name << " byte " << fields[0];
        }
    }
}

TEST(Utf8Repair, ReplacementsMatchPythonReplaceOnRandomInvalidInput) {
    auto lines = mailtest::readLines(mailtest::dataPath("utf8-repair.tsv"));
    ASSERT_GE(lines.size(), 500u);
    for (const auto& line : lines) {
        auto fields = mailtest::splitTabs(line);
        std::string input = mailtest::fromHex(fields[0]);
        // Each row must need repair, or the comparisons below would say nothing about
        // replacements. The columns are the input in hex, the decimal count of replacements and
        // the repaired text in hex.
        ASSERT_FALSE(Utf8::isValid(input)) << fields[0];
        auto repaired = Utf8::repair(input);
        EXPECT_EQ(repaired.replacements, std::stoul(fields[1])) << fields[0];
        EXPECT_EQ(repaired.text, mailtest::fromHex(fields[2])) << fields[0];
    }
}

TEST(Utf8Validity, RejectsOverlongSurrogatesAndOutOfRange) {
    // C0 80 and E0 80 80 spell U+0000 in too many bytes, ED A0 80 is the surrogate U+D800, and F4
    // 90 80 80 is U+110000, one past the last code point. The last two are a lead byte without its
    // continuation and a continuation without its lead.
    const std::pair<const char*, bool> cases[] = {
        {"plain", true},
        {"\xC8\x98", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\x80", false},
        {"\xE0\x80\x80", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xC3", false},
        {"\x80", false},
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(Utf8::isValid(bytes), valid) << bytes;
}

struct TextCase {
    std::string bytes;
    // No value means that no charset was named, which differs from naming an unknown one or UTF-8:
    // the cut tail E2 82 is dropped under "utf-8" but read as Windows-1252 without a name.
    std::optional<std::string> charset;
    std::string expected;
};

TEST(DecodeText, ChoosesTheGroupByName) {
    // Some literals are split after an escape because a hex escape takes in every hex digit that
    // follows, so a joined "a" would change the byte. BA shows why the name matters: U+015F in
    // iso-8859-2, then folded to U+0219, but U+00BA in iso-8859-1.
    const TextCase cases[] = {
        {"\xC8\x99"
         "a",
         std::nullopt,
         "\xC8\x99"
         "a"},
        {"caf\xE9", std::nullopt, "caf\xC3\xA9"}, // no charset: Windows-1252
        {"\x93quoted\x94", std::string("us-ascii"), "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"caf\xE9", std::string("ISO-8859-1"), "caf\xC3\xA9"}, // upper case
        {"caf\xE9", std::string("\"latin1\""), "caf\xC3\xA9"}, // quoted
        {"caf\xE9", std::string(" 'iso8859-1' "), "caf\xC3\xA9"},
        {"\x80", std::string("cp1252"), "\xE2\x82\xAC"},
        {"\xBA\xFE", std::string("iso-8859-2"), "\xC8\x99\xC8\x9B"}, // folded to comma below
        {"\xAA\xDE", std::string("iso-8859-2"), "\xC8\x98\xC8\x9A"},
        {"\xBA\xFE", std::string("windows-1250"), "\xC8\x99\xC8\x9B"},
        {"\xBA\xFE", std::string("iso-8859-1"), "\xC2\xBA\xC3\xBE"}, // not folded
        {"\x8E", std::string("mac"), "\xC3\xA9"},
        {"\xEF\xBB\xBFhello", std::string("utf-8"), "hello"}, // byte-order mark dropped
        {"\xEF\xBB\xBFhello", std::nullopt, "hello"},
        {"\xC1\xC2", std::string("koi8-r"), "\xD0\xB0\xD0\xB1"},   // any IANA name
        {"caf\xE9", std::string("x-no-such-set"), "caf\xC3\xA9"},  // unknown: tolerant
        {"caf\xE9", std::string("utf-8,swaplfnl"), "caf\xC3\xA9"}, // never reaches ICU
        {"caf\xE9", std::string("iso-8859-1//IGNORE"), "caf\xC3\xA9"},
        {"ab\xE2\x82", std::string("utf-8"), "ab"},                          // cut incomplete tail
        {"ab\xE2\x82", std::nullopt, "ab\xC3\xA2\xE2\x80\x9A"},              // no name: no repair
        {"x\xFFyyyyyyyyyy", std::string("utf8"), "x\xEF\xBF\xBDyyyyyyyyyy"}, // repaired
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeText(c.bytes, c.charset), c.expected)
            << c.bytes << " as " << c.charset.value_or("(none)");
}

// Past the limit the original bytes are decoded anew as Windows-1252, so FF, FE and FD come out as
// three letters and no replacement character remains.
TEST(DecodeText, TooManyRepairsFallBackToWindows1252) {
    // Three replacements in 6 bytes: more than 1 per 100 bytes.
    EXPECT_EQ(decodeText("\xFF\xFE\xFD"
                         "abc",
                         std::string("utf-8")),
              "\xC3\xBF\xC3\xBE\xC3\xBD"
              "abc");
    // Two replacements are always accepted.
    EXPECT_EQ(decodeText("\xFF\xFE"
                         "abc",
                         std::string("utf-8")),
              "\xEF\xBF\xBD\xEF\xBF\xBD"
              "abc");
    // Three in 400 bytes stay under 1 per 100.
    std::string longText(397, 'a');
    // 3 + 397 bytes make 400, where 1 per 100 would allow four replacements.
    std::string input = "\xFF\xFE\xFD" + longText;
    EXPECT_EQ(utf8Tolerant(input, true), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" + longText);
}

TEST(DecodeText, Utf16ByOrderMarkAndHint) {
    // Lengths are given because the text holds zero bytes. Under plain "utf-16" both orders of "A"
    // decode without a mark, so the order comes from the bytes. The pair D83D DE00 joins into
    // U+1F600, while D83D before "A" becomes one replacement character and the "A" survives.
    const TextCase cases[] = {
        {std::string("A\0", 2), std::string("utf-16"), "A"},
        {std::string("\0A", 2), std::string("utf-16"), "A"},
        {std::string("\xFF\xFE"
                     "A\0",
                     4),
         std::string("utf-16be"), "A"}, // the mark wins
        {std::string("\xFE\xFF\0A", 4), std::string("utf-16le"), "A"},
        {std::string("\0A", 2), std::string("utf-16le"), "\xE4\x84\x80"}, // U+4100
        {std::string("A\0B", 3), std::string("utf-16le"), "A"},           // odd byte ignored
        {std::string("\x3D\xD8\x00\xDE", 4), std::string("utf-16le"), "\xF0\x9F\x98\x80"},
        {std::string("\x3D\xD8"
                     "A\0",
                     4),
         std::string("utf-16le"),
         "\xEF\xBF\xBD"
         "A"},
        {std::string("\0", 1), std::string("unicode"), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeText(c.bytes, c.charset), c.expected);
}

TEST(RomanianFold, OnlyTheFourCedillaLettersChange) {
    EXPECT_EQ(romanianCommaBelow("\xC5\x9E\xC5\x9F\xC5\xA2\xC5\xA3"),
              "\xC8\x98\xC8\x99\xC8\x9A\xC8\x9B");
    // U+0160 and U+0161 share the lead byte C5 with the cedilla letters, so a fold that looked at
    // that byte alone would fail here.
    EXPECT_EQ(romanianCommaBelow("\xC5\xA0\xC5\xA1 plain"), "\xC5\xA0\xC5\xA1 plain");
}

TEST(CharsetNames, OnlySafeNamesReachTheConverter) {
    EXPECT_TRUE(CharsetConverter::isSafeName("iso-8859-2"));
    EXPECT_TRUE(CharsetConverter::isSafeName("x-mac_roman.1:+"));
    EXPECT_FALSE(CharsetConverter::isSafeName(""));
    EXPECT_FALSE(CharsetConverter::isSafeName("utf-8,swaplfnl"));
    EXPECT_FALSE(CharsetConverter::isSafeName("utf-8//IGNORE"));
    // The length limit is 40: 41 letters are refused, 40 pass.
    EXPECT_FALSE(CharsetConverter::isSafeName(std::string(41, 'a')));
    EXPECT_TRUE(CharsetConverter::isSafeName(std::string(40, 'a')));
    // The part before the comma names a known charset, so the empty result shows that toUtf8
    // itself applies the name check.
    EXPECT_FALSE(CharsetConverter::toUtf8("ISO-8859-1,swaplfnl", "x").has_value());
}

} // namespace
