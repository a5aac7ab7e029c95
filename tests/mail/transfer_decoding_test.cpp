/*
 * Checks the base64 and quoted-printable decoders against fixed tables and then against thousands
 * of random inputs. Both decoders can also report the decoded size without producing the bytes,
 * and the random tests hold that count to the length really decoded. The tables pin the bytes
 * themselves, which the random tests do not look at. Small helpers pass a whole string as the
 * range from 0 to its size.
 */
#include "mail/MailParse.h"
#include "mail/TransferDecoding.h"

#include <gtest/gtest.h>

#include <random>

using namespace MailParse;

namespace {

std::string b64(std::string_view in) {
    return base64Decode(in, 0, in.size());
}
int64_t b64Size(std::string_view in) {
    return base64Size(in, 0, in.size());
}
std::string qp(std::string_view in) {
    std::string out;
    qpProcess(in, 0, in.size(), true, out);
    return out;
}

// The input is read up to its first NUL, so a case cannot contain one.
struct TransferCase {
    const char* input;
    std::string expected;
};

TEST(Base64, DecodesAndCountsAlike) {
    const TransferCase cases[] = {
        {"TWFu", "Man"},
        {"T\r\nW Fu\n", "Man"}, // breaks and spaces between characters
        {"TWE=TWFu", "MaMan"},  // blocks back to back, each ending in "="
        {"TWE=\r\nTQ==", "MaM"},
        {"TW*Fu", "Man"}, // a stray character keeps alignment
        {"TW", "M"},      // incomplete last group
        {"T", ""},        // a single trailing character
        {"", ""},
        {"====", ""},
        {"/+/+", "\xFF\xEF\xFE"},
        {"yJhh", "\xC8\x98"
                 "a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b64(c.input), c.expected) << c.input;
        // The size must allow for incomplete groups: "TW" carries 12 bits and so one whole byte,
        // while "T" carries 6 and yields none.
        EXPECT_EQ(b64Size(c.input), static_cast<int64_t>(c.expected.size())) << c.input;
    }
}

TEST(Base64, RespectsTheRangeAndEmptyRanges) {
    std::string_view buffer = "xxTWFuyy";
    EXPECT_EQ(base64Decode(buffer, 2, 6), "Man");
    // A start beyond the end counts as an empty range.
    EXPECT_EQ(base64Decode(buffer, 6, 2), "");
    EXPECT_EQ(base64Size(buffer, 6, 6), 0);
}

TEST(QuotedPrintable, Decodes) {
    const TransferCase cases[] = {
        {"a=\nb", "ab"}, // soft break
        {"a=\r\nb", "ab"},
        {"a=  \t\r\nb", "ab"}, // "=" then spaces then the break
        {"a=\rb", "ab"},       // lone carriage return
        {"a=3Db", "a=b"},
        {"caf=c3=a9", "caf\xC3\xA9"}, // lower-case digits
        {"a=G1b", "a=G1b"},           // not hexadecimal: literal "="
        {"a=4", "a=4"},               // one digit left
        {"end=", "end"},              // trailing "=" dropped
        {"end=  ", "end"},
        {"a  \r\nb", "a\r\nb"}, // trailing whitespace of a line vanishes
        {"a \t\nb", "a\nb"},
        {"a  b", "a  b"},           // inner spaces stay
        {"trailing  ", "trailing"}, // whitespace at the very end stops
        {"= 41", "= 41"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qp(c.input), c.expected) << c.input;
}

TEST(QuotedPrintable, CountEqualsEmittedLengthOnRandomInput) {
    // The fixed seed gives the same inputs on every run, so a failure can be repeated.
    std::mt19937 rng(1216);
    // The space stands twice, which makes runs of whitespace before a break or the end more
    // frequent.
    const std::string alphabet = "=  \t\r\n0123456789abcdefABCDEFxyz\x80\xFF";
    for (int round = 0; round < 5000; ++round) {
        std::string input;
        int length = static_cast<int>(rng() % 40);
        for (int k = 0; k < length; ++k)
            input.push_back(alphabet[rng() % alphabet.size()]);
        // Text already in the output must survive, as decoding appends; the 6 subtracted below is
        // the length of "prefix".
        std::string out = "prefix";
        std::string unused;
        int64_t counted = qpProcess(input, 0, input.size(), false, unused);
        int64_t emitted = qpProcess(input, 0, input.size(), true, out);
        // Counting alone must leave the output string untouched.
        ASSERT_TRUE(unused.empty());
        ASSERT_EQ(counted, emitted) << input;
        ASSERT_EQ(static_cast<int64_t>(out.size()) - 6, emitted) << input;
    }
}

TEST(Base64, SizeEqualsDecodedLengthOnRandomInput) {
    std::mt19937 rng(2231);
    const std::string alphabet = "AZaz09+/==\r\n -*";
    for (int round = 0; round < 5000; ++round) {
        std::string input;
        // Lengths run from 0 to 59, so empty input and incomplete last groups both occur.
        int length = static_cast<int>(rng() % 60);
        for (int k = 0; k < length; ++k)
            input.push_back(alphabet[rng() % alphabet.size()]);
        ASSERT_EQ(b64Size(input), static_cast<int64_t>(b64(input).size())) << input;
    }
}

} // namespace
