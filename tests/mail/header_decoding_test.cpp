#include "mail/HeaderText.h"
#include "mail/MailParse.h"
#include "mail/Params.h"

#include <gtest/gtest.h>

using namespace MailParse;

namespace {

struct HeaderCase {
    std::string input;
    std::string expected;
};

TEST(DecodeHeader, EncodedWordsAndTheTextAroundThem) {
    const HeaderCase cases[] = {
        {"  plain subject \r\n", "plain subject"},
        {"caf\xE9", "caf\xC3\xA9"}, // not UTF-8: ISO-8859-1
        {"=?utf-8?B?yJhh?=", "\xC8\x98"
                             "a"},
        {"=?UTF-8?b?yJhh?=", "\xC8\x98"
                             "a"},
        {"=?utf-8?Q?a_b=3Dc?=", "a b=c"},
        {"=?utf-8?q?=c8=99?=", "\xC8\x99"}, // lower-case hex
        {"=?utf-8?Q?ab=4?=", "ab=4"},       // one digit: literal "="
        {"=?utf-8?Q?ab=?=", "ab="},
        {"=?utf-8?Q?a?= =?utf-8?Q?b?=", "ab"},      // space between words dropped
        {"=?utf-8?Q?a?=\r\n\t=?utf-8?Q?b?=", "ab"}, // folded break too
        {"=?utf-8?Q?a?= plain", "a plain"},         // space before text kept
        {"plain =?utf-8?Q?a?=", "plain a"},
        {"=?utf-8?B?yA==?= =?utf-8?B?mGE=?=", "\xC8\x98"
                                              "a"},               // split character joins
        {"=?utf-8?B?yA==?= =?iso-8859-1?Q?x?=", "\xEF\xBF\xBDx"}, // lone byte repaired
        {"=?utf-8*ro?Q?=C8=99?=", "\xC8\x99"},                    // language suffix
        {"=?iso-8859-2?Q?=BA?=", "\xC8\x99"},                     // folded
        {"=?iso-8859-1?Q?=BA?=", "\xC2\xBA"},
        {"=??Q?a?=", "=??Q?a?="},               // empty charset
        {"=?utf-8?X?a?=", "=?utf-8?X?a?="},     // bad encoding letter
        {"=?utf-8?Q?a b?=", "=?utf-8?Q?a b?="}, // whitespace inside
        {"=?utf-8?Q?abc", "=?utf-8?Q?abc"},     // no "?="
        {"=?utf-8?Q??=", ""},                   // empty text allowed
        {"x=?utf-8?Q?a?=y", "xay"},
        {"\xC8\x98 =?utf-8?Q?a?= \xE9", "\xC8\x98 a \xC3\xA9"}, // raw 8-bit stretches
        {"=?x-unknown-set?Q?caf=E9?=", "caf\xC3\xA9"},
        {"=?utf-8,swaplfnl?Q?caf=E9?=", "caf\xC3\xA9"},
        {"=", "="},
        {"=?", "=?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeHeader(c.input), c.expected) << c.input;
}

TEST(HeaderHelpers, TrimmedAndLooseString) {
    EXPECT_EQ(trimmed(" \t\x01"
                      "a b\r\n"),
              "a b");
    EXPECT_EQ(trimmed("   "), "");
    EXPECT_EQ(looseString("\xC8\x98"), "\xC8\x98");
    EXPECT_EQ(looseString("\xE9"), "\xC3\xA9");
}

using Params = std::map<std::string, std::string>;

struct ParamCase {
    std::string value;
    Params expected;
};

Params params(const std::string& value) {
    size_t semicolon = value.find(';');
    return parseParams(value, semicolon == std::string::npos ? value.size() : semicolon);
}

TEST(ParseParams, PlainQuotedAndContinued) {
    const ParamCase cases[] = {
        {"text/plain; charset=utf-8", {{"charset", "utf-8"}}},
        {"text/plain; CharSet = \"ISO-8859-2\" ", {{"charset", "ISO-8859-2"}}},
        {"a; name=\"x; y  z\"", {{"name", "x; y  z"}}}, // quoted ";" and spaces
        {"a; name=\"a\\\"b\\\\c\\d\"", {{"name", "a\"b\\c\\d"}}},
        {"a; name=\"open", {{"name", "open"}}},     // unterminated
        {"a; n*1=\"b\"; n*0=\"a\"", {{"n", "ab"}}}, // number order
        {"a; n*0*=utf-8''%C8%98a",
         {{"n", "\xC8\x98"
                "a"}}},
        {"a; filename=\"plain.txt\"; filename*=utf-8''%C8%98.txt", {{"filename", "\xC8\x98.txt"}}},
        {"a; filename*=utf-8''%C8%98.txt; filename=\"plain.txt\"", {{"filename", "\xC8\x98.txt"}}},
        {"a; x=1; x=2", {{"x", "1"}}},        // first plain wins
        {"a; n*0=a; n*1000=b", {{"n", "a"}}}, // 1000 dropped
        {"a; n*0=a; n*-1=b; n*x=c", {{"n", "a"}}},
        {"a; n*0=a; n*001=b", {{"n", "ab"}}},
        {"a; n*=iso-8859-2'ro'%BA", {{"n", "\xC8\x99"}}},
        {"a; n*=''%41%4", {{"n", "A%4"}}},          // bad escape stays
        {"a; n*0*=%41; n*1*=%42", {{"n", "AB"}}},   // only first splits
        {"a; n*0*=x'y; n*1*='z", {{"n", "x'y'z"}}}, // one quote: value
        {"a; n*1=b; n*0*=utf-8''a", {{"n", "ab"}}},
        {"a; novalue; k=v", {{"k", "v"}}}, // no "=": ignored
        {"a; =v; k=v", {{"k", "v"}}},      // empty name
        {"a; k", {}},
        {"a; k=\xE9", {{"k", "\xC3\xA9"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(params(c.value), c.expected) << c.value;
}

TEST(ParseParams, EqualSectionNumbersKeepTheirOrder) {
    EXPECT_EQ(params("a; n*1=b; n*0=x; n*1=c")["n"], "xbc");
}

} // namespace
