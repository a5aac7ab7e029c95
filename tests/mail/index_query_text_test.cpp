/*
 * Checks the two text helpers behind the queries, without an index. ftsQuery turns typed text into
 * a full-text expression: each word is quoted, so typed syntax has no effect, and the last gets a
 * star outside its quotes to match as a prefix. Text with no usable word gives nullopt instead of
 * an empty expression. collapse folds each run of whitespace to one space and trims the ends.
 */
#include "mail/IndexQueryText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct QueryCase {
    const char* name;
    std::string text;
    std::optional<std::string> expr;
};

TEST(IndexQueryText, MatchExpression) {
    std::string twenty, sixteen;
    for (int i = 0; i < 20; ++i) {
        const std::string w = "w" + std::to_string(i);
        twenty += w + " ";
        // Builds "w0" to "w15", quoted and with single spaces between. The table adds the star, so
        // w15 becomes the prefix although four more words were typed.
        if (i < 16) sixteen += (i ? " \"" : "\"") + w + "\"";
    }
    // Two scalars in three bytes. Seventy of them are 140 scalars, and the cut at 64 characters
    // keeps 128.
    const std::string eAcute = "e\xCC\x81"; // e and a combining acute: one character
    // With 998 spaces in front, only "ab" fits into the first 1000 scalars and "cdef" is lost.
    const QueryCase cases[] = {
        {"empty", "", std::nullopt},
        {"punctuation only", " ,.;!?\"*()-+ ", std::nullopt},
        {"operators only", "AND OR NOT NEAR", std::nullopt},
        {"operators in other cases stay", "and Or", "\"and\" \"Or\"*"},
        {"one word", "factura", "\"factura\"*"},
        {"last word is the prefix", "raport anual", "\"raport\" \"anual\"*"},
        {"quotes and stars only separate", "ab\"cd*ef", "\"ab\" \"cd\" \"ef\"*"},
        {"column syntax cannot pass", "subject:secret", "\"subject\" \"secret\"*"},
        {"digits and letters", "2024 Q3", "\"2024\" \"Q3\"*"},
        {"accents kept",
         "\xC8\x99"
         "coal\xC4\x83",
         "\"\xC8\x99"
         "coal\xC4\x83\"*"},
        {"combining marks join the word", "caf" + eAcute + " x", "\"caf" + eAcute + "\" \"x\"*"},
        {"sixteen of twenty words", twenty, sixteen + "*"},
        {"long word cut to 64 letters", repeat("a", 100), "\"" + repeat("a", 64) + "\"*"},
        {"cut counts characters, not scalars", repeat(eAcute, 70),
         "\"" + repeat(eAcute, 64) + "\"*"},
        {"only the first 1000 scalars", std::string(998, ' ') + "abcdef", "\"ab\"*"},
        {"invalid bytes separate",
         "ab\xFF"
         "cd",
         "\"ab\" \"cd\"*"},
    };
    for (const QueryCase& c : cases)
        EXPECT_EQ(MailIndex::ftsQuery(c.text), c.expr) << c.name;
}

TEST(IndexQueryText, Collapse) {
    // The ellipsis shares its first two bytes with the line separator, yet must stay: whitespace
    // is judged by whole characters.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"   ", ""},
        {"one", "one"},
        {"  a \t\n b\r\n\r\nc  ", "a b c"},
        {"x\xC2\xA0y\xE2\x80\xA8z", "x y z"}, // no-break space and line separator
        {"\xE2\x80\xA6 mid \xE2\x80\xA6", "\xE2\x80\xA6 mid \xE2\x80\xA6"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MailIndex::collapse(in), out) << in;
}

} // namespace
