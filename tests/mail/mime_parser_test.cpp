/*
 * Feeds small messages, held as strings, to the parser's layers: parseHeaders for one header
 * block, parseData for a whole message, attachmentDataOf for the decoded bytes of one attachment.
 * Many cases sit in tables of input and expected result, with mixed and part building the
 * multipart inputs around the boundary B. A position in parseData's attachment list is also the
 * index attachmentDataOf takes, so both have to walk the parts alike and stop at the same limits.
 */
#include "mail/MailParse.h"
#include "mail/Params.h"
#include "tests/mail/MimeBuilder.h"

#include <gtest/gtest.h>

using namespace MailParse;
using mailtest::mixed;
using mailtest::part;

namespace MailParse {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in Attachment's
// namespace and not in the unnamed one below. A type with no printer is shown as raw bytes.
void PrintTo(const Attachment& a, std::ostream* os) {
    *os << "{" << a.name << ", " << a.mime << ", " << a.size << "}";
}
} // namespace MailParse

namespace {

// ASSERT_TRUE works only in functions returning void, so a failed parse is recorded with
// EXPECT_TRUE and an empty Message is returned. The caller's checks go on without reading an empty
// optional.
Message parsed(const std::string& data) {
    auto m = parseData(data);
    EXPECT_TRUE(m.has_value()) << data;
    return m.value_or(Message{});
}

TEST(ParseHeaders, BlockRules) {
    struct Case {
        std::string data;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };
    // Names are lowered, and blanks before a value are dropped but those after it stay: "B:  two "
    // gives "two ". A folded line joins with one space in place of its indent. The first line that
    // is no header ends the block and belongs to the body. A leading "From " line is skipped just
    // when a header follows it.
    const Case cases[] = {
        {"A: 1\r\nB:  two \r\n\r\nbody", {{"a", "1"}, {"b", "two "}}, "body"},
        {"Subject: one\n two\n\t three\n\nb", {{"subject", "one two three"}}, "b"},
        {"From someone Mon\nA: 1\n\nb", {{"a", "1"}}, "b"},
        {"A: 1\nB: 2", {{"a", "1"}, {"b", "2"}}, ""}, // no empty line
        {"A: 1\nnot a header\nmore", {{"a", "1"}}, "not a header\nmore"},
        {"A: 1\nBad Name: x\n", {{"a", "1"}}, "Bad Name: x\n"},
        {"X-Tok!#$%&'*+-.^_`|~: v\n\n", {{"x-tok!#$%&'*+-.^_`|~", "v"}}, ""},
        {"A:\n\nb", {{"a", ""}}, "b"},
        // No header at all: the body is everything, from the first byte.
        {"no colon here\nmore", {}, "no colon here\nmore"},
        {"From x\nplain text\n", {}, "From x\nplain text\n"},
        {" indented\nA: 1\n\nb", {}, " indented\nA: 1\n\nb"},
    };
    for (const auto& c : cases) {
        HeaderBlock block = parseHeaders(c.data, 0, c.data.size());
        ASSERT_EQ(block.list.size(), c.headers.size()) << c.data;
        for (size_t i = 0; i < c.headers.size(); ++i) {
            EXPECT_EQ(block.list[i].name, c.headers[i].first) << c.data;
            EXPECT_EQ(block.list[i].value, c.headers[i].second) << c.data;
        }
        EXPECT_EQ(c.data.substr(block.bodyStart), c.body) << c.data;
    }
}

TEST(ParseHeaders, FoldingStopsGrowingPastTheCap) {
    // The length is checked before a line is joined, not after. The value starts at 1,048,575
    // bytes, so " b" is still taken and brings it to 1,048,577; the overshoot is at most one line.
    std::string data = "Subject: " + std::string(0xFFFFF, 'a') + "\n b\n c\n\n";
    HeaderBlock block = parseHeaders(data, 0, data.size());
    ASSERT_EQ(block.list.size(), 1u);
    // 0xFFFFF + " b" is over the cap, so " c" is dropped.
    EXPECT_EQ(block.list[0].value.size(), 0xFFFFFu + 2);
}

// A header further down does not help: in "no colon here\nA: 1\n" the first line has already ended
// the block, and " A: 1\n" is a continuation with nothing to continue.
TEST(ParseData, NoMessageWithoutHeaders) {
    for (std::string data : {"", "\nA: 1\n", "no colon here\nA: 1\n", " A: 1\n", "From x\n"})
        EXPECT_FALSE(parseData(data).has_value()) << data;
}

TEST(ParseData, HeaderTexts) {
    // Of two Subject fields the first counts, while the To fields are joined with ", " and the
    // blank one adds no stray separator. The date loses its outer blanks.
    Message m = parsed("Subject: =?utf-8?Q?=C8=98a?=\nSubject: second\nFrom: a@b\nTo: x@y\n"
                       "To: \nTo: =?utf-8?B?yJhh?= <z@w>\nCc: c@d\nDate:  Mon, 1 Jan 2024 \n"
                       "Message-ID: <id@host>\n\nbody\n");
    EXPECT_EQ(m.subject, "\xC8\x98"
                         "a");
    EXPECT_EQ(m.from, "a@b");
    EXPECT_EQ(m.to, "x@y, \xC8\x98"
                    "a <z@w>");
    EXPECT_EQ(m.cc, "c@d");
    EXPECT_EQ(m.date, "Mon, 1 Jan 2024");
    EXPECT_EQ(m.messageID, "<id@host>");
    EXPECT_EQ(m.text, "body\n");
    EXPECT_FALSE(m.html.has_value());
    EXPECT_FALSE(m.truncated);
}

TEST(ParseData, BodyTexts) {
    struct Case {
        std::string data;
        std::string text;
        std::optional<std::string> html;
    };
    // Plain text is used if it holds more than whitespace, otherwise the text is drawn from the
    // HTML: " \n " gives way to "h". Parts of one kind join with a line break, so an empty HTML
    // part before "x" leaves "\nx". In ISO-8859-2 the bytes BA and FE are s and t with cedilla,
    // yet the expected letters are U+0219 and U+021B, the comma-below forms used in Romanian.
    const Case cases[] = {
        {"A: 1\n\nline\r\nnext\rlast", "line\nnext\nlast", std::nullopt},
        {"Content-Type: text/plain; charset=iso-8859-2\nContent-Transfer-Encoding: "
         "quoted-printable\n\nSalut =BAi =FE=\n!",
         "Salut \xC8\x99i \xC8\x9B!", std::nullopt},
        {"Content-Type: text/plain\nContent-Transfer-Encoding: BASE64\n\nyJhh",
         "\xC8\x98"
         "a",
         std::nullopt},
        {"Content-Type: text/html\n\n<p>a</p><p>b</p>", "a\n\nb", "<p>a</p><p>b</p>"},
        {mixed(part("Content-Type: text/plain", "plain") +
               part("Content-Type: text/html", "<b>h</b>")),
         "plain", "<b>h</b>"},
        {mixed(part("Content-Type: text/plain", " \n ") +
               part("Content-Type: text/html", "<b>h</b>")),
         "h", "<b>h</b>"},
        {mixed(part("Content-Type: text/plain", "one") + part("Content-Type: text/plain", "two")),
         "one\ntwo", std::nullopt},
        {mixed(part("Content-Type: text/html", "") + part("Content-Type: text/html", "x")), "x",
         "\nx"},
        {"Content-Type: multipart/mixed\n\nno boundary", "no boundary", std::nullopt},
        {"Content-Type: weird\n\nbody", "body", std::nullopt},
        {"Content-Type: text/plain\n\n", "", std::nullopt},
        // A part without headers is plain text, kept whole.
        {mixed(part("Content-Type: text/plain", "Section one") + "--B\na headerless part\n" +
               part("Content-Type: text/plain", "Section two")),
         "Section one\na headerless part\nSection two", std::nullopt},
        {mixed("--B\nFrom nobody\nnot a header\n"), "From nobody\nnot a header", std::nullopt},
    };
    for (const auto& c : cases) {
        Message m = parsed(c.data);
        EXPECT_EQ(m.text, c.text) << c.data;
        EXPECT_EQ(m.html, c.html) << c.data;
        EXPECT_TRUE(m.attachments.empty()) << c.data;
    }
}

TEST(ParseData, Attachments) {
    struct Case {
        std::string part;
        Attachment expected;
    };
    // A text part becomes an attachment through a name or an attachment disposition; the other
    // types here need neither. A filename beats a name, as d.pdf does p.pdf. Sizes count decoded
    // bytes: "TWFu\nTWFu" is "ManMan", 6, and "a=3Db=\nc" is "a=bc", 4. An attached message's size
    // includes its headers: 16 for the subject line, 2 line breaks and 4 for the body make 22.
    const Case cases[] = {
        {part("Content-Type: text/plain; name=\"a.txt\"", "hello"), {"a.txt", "text/plain", 5}},
        {part("Content-Type: text/plain\nContent-Disposition: attachment", "hello"),
         {"(fără nume)", "text/plain", 5}},
        {part("Content-Type: image/PNG", "xx"), {"(fără nume)", "image/png", 2}},
        {part("Content-Type: application/pdf; name=p.pdf\nContent-Disposition: attachment; "
              "filename=\"d.pdf\"\nContent-Transfer-Encoding: base64",
              "TWFu\nTWFu"),
         {"d.pdf", "application/pdf", 6}},
        {part("Content-Type: application/x\nContent-Transfer-Encoding: base64", "TWE="),
         {"(fără nume)", "application/x", 2}},
        {part("Content-Type: application/x\nContent-Transfer-Encoding: quoted-printable",
              "a=3Db=\nc"),
         {"(fără nume)", "application/x", 4}},
        {part("Content-Type: application/x; name=\"=?utf-8?B?yJhhLnR4dA==?=\"", "x"),
         {"\xC8\x98"
          "a.txt",
          "application/x", 1}},
        {part("Content-Type: application/x; name=\"   \"", "x"),
         {"(fără nume)", "application/x", 1}},
        {part("Content-Type: text/plain\nContent-Disposition: inline; filename*=utf-8''%C8%98.txt",
              "x"),
         {"\xC8\x98.txt", "text/plain", 1}},
        {part("Content-Type: message/rfc822", "Subject: Re: a/b\n\nbody"),
         {"Re- a-b.eml", "message/rfc822", 22}},
        {part("Content-Type: message/rfc822", "From: x\n\nbody"),
         {"message.eml", "message/rfc822", 13}},
        {part("Content-Type: message/rfc822", ""), {"message.eml", "message/rfc822", 0}},
    };
    for (const auto& c : cases) {
        Message m = parsed(mixed(c.part));
        ASSERT_EQ(m.attachments.size(), 1u) << c.part;
        EXPECT_EQ(m.attachments[0], c.expected) << c.part;
        auto data = attachmentDataOf(mixed(c.part), 0);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(static_cast<int64_t>(data->data.size()), c.expected.size) << c.part;
        EXPECT_EQ(data->name, c.expected.name);
        EXPECT_EQ(data->mime, c.expected.mime);
    }
}

TEST(ParseData, AttachedMessageNameIsCutAtHundredCharacters) {
    // A letter here is two code points and three bytes. A limit of 100 code points would keep 50
    // letters, and one of 100 bytes just 33.
    std::string subject;
    for (int i = 0; i < 120; ++i)
        subject += "e\xCC\x81"; // e + combining acute: one character
    Message m =
        parsed(mixed(part("Content-Type: message/rfc822", "Subject: " + subject + "\n\nb")));
    ASSERT_EQ(m.attachments.size(), 1u);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "e\xCC\x81";
    EXPECT_EQ(m.attachments[0].name, expected + ".eml");
}

// The line break before a delimiter belongs to the delimiter, so the first part is "one" and not
// "one\n". The second part has no headers and therefore starts with an empty line.
TEST(ParseData, MultipartDelimiters) {
    // CRLF line ends, a preamble, an epilogue, trailing blanks on delimiter lines.
    std::string crlf = "Subject: s\r\nContent-Type: multipart/mixed; boundary=B\r\n\r\npreamble\r\n"
                       "--B \t\r\nContent-Type: text/plain\r\n\r\none\r\n--B\r\n\r\ntwo\r\n"
                       "--B-- \r\nepilogue";
    Message m = parsed(crlf);
    EXPECT_EQ(m.text, "one\ntwo");
    EXPECT_FALSE(m.truncated);
    // A line that only starts with the delimiter is part content.
    m = parsed(mixed(part("Content-Type: text/plain", "--Bx\n--B-x")));
    EXPECT_EQ(m.text, "--Bx\n--B-x");
}

TEST(ParseData, UnclosedMultipartKeepsItsPartsAndIsTruncated) {
    std::string parts = part("Content-Type: text/plain", "one") +
                        part("Content-Type: application/x; name=a", "abc");
    Message open = parsed(mixed(parts, false));
    EXPECT_TRUE(open.truncated);
    EXPECT_EQ(open.text, "one");
    ASSERT_EQ(open.attachments.size(), 1u);
    EXPECT_EQ(open.attachments[0].size, 4); // runs to the end: "abc\n"
    Message closed = parsed(mixed(parts, true));
    EXPECT_FALSE(closed.truncated);
    EXPECT_EQ(closed.attachments[0].size, 3);
    EXPECT_TRUE(parsed("Content-Type: multipart/mixed; boundary=B\n\n").truncated);
}

// What the part and depth limits leave out is never dropped without a word: the message says it
// is truncated and how many parts were skipped.
TEST(ParseData, PartsPastTheLimitsAreCountedAsSkipped) {
    const auto flat = [](int n) {
        std::string parts;
        for (int i = 0; i < n; ++i)
            parts += part("Content-Type: application/x; name=a" + std::to_string(i), "x");
        return mixed(parts);
    };
    // Nesting is built from the inside out, so b1 is the outermost boundary. A level needs its own
    // boundary, or the inner delimiters would split the outer part. That "--b1" also begins
    // "--b10" does no harm, because a delimiter has to fill its line.
    const auto deepAttachment = [](int levels) {
        std::string inner = "Content-Type: application/pdf; name=deep.pdf\n\nx\n";
        for (int level = levels; level > 0; --level) {
            const std::string b = "b" + std::to_string(level);
            inner = "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + inner +
                    "--" + b + "--\n";
        }
        return "Subject: deep\n" + inner;
    };
    // The walk covers 5,000 parts, the container included: flat(6000) has 6,001, so 1,001 are
    // skipped. A multipart that lies too deep counts as one, whatever it holds, so 50 levels give
    // the same count as 41.
    const struct {
        const char* name;
        std::string data;
        std::string text;
        size_t attachments;
        bool truncated;
        int64_t skipped;
    } cases[] = {
        // Levels 0 to 40 are walked; the leaf of a 40-deep nesting sits at depth 40.
        {"text 40 deep", mailtest::nested(40), "leaf", 0, false, 0},
        {"text 41 deep", mailtest::nested(41), "", 0, true, 1},
        {"50 deep: the multipart at depth 41 is skipped whole", mailtest::nested(50), "", 0, true,
         1},
        {"attachment 40 deep", deepAttachment(40), "", 1, false, 0},
        {"attachment 41 deep", deepAttachment(41), "", 0, true, 1},
        // The container is the first walk call.
        {"4,999 parts", flat(4999), "", 4999, false, 0},
        {"5,000 parts", flat(5000), "", 4999, true, 1},
        {"6,000 parts", flat(6000), "", 4999, true, 1001},
    };
    for (const auto& c : cases) {
        const Message m = parsed(c.data);
        EXPECT_EQ(m.text, c.text) << c.name;
        EXPECT_EQ(m.attachments.size(), c.attachments) << c.name;
        EXPECT_EQ(m.truncated, c.truncated) << c.name;
        EXPECT_EQ(m.skippedParts, c.skipped) << c.name;
    }
    // Extraction walks under the same limits, so positions agree.
    const std::string data = flat(6000);
    EXPECT_EQ(parsed(data).attachments.back().name, "a4998");
    EXPECT_EQ(attachmentDataOf(data, 4998)->name, "a4998");
    // The data does hold a part a4999, but the walk ends before it, so its index gives nothing.
    EXPECT_FALSE(attachmentDataOf(data, 4999).has_value());
}

// A crafted message cannot make the parse hold more fields or parameters than a message of the
// most parts needs: past the limits, counted over the whole message, they are left out and the
// message says it is truncated; the body still starts where it does.
TEST(ParseData, HeaderFieldsAndParametersPastTheLimitsAreLeftOut) {
    const auto fields = [](int64_t n) {
        std::string lines;
        for (int64_t i = 0; i < n; ++i)
            lines += "X: y\n";
        return lines;
    };
    const auto params = [](int64_t n, const std::string& prefix) {
        std::string list;
        for (int64_t i = 0; i < n; ++i)
            list += "; " + prefix + std::to_string(i) + "=1";
        return list;
    };
    const int64_t half = kMaxParams / 2;
    // Subject counts as a field and charset as a parameter, hence the minus one in the cases that
    // just fit. In the last case a part has half the limit plus its name, which fits alone; the
    // two together pass the limit, so the count has to run across parts.
    const struct {
        const char* name;
        std::string data;
        size_t headers; // of the message's own header block
        std::string text;
        bool truncated;
    } cases[] = {
        {"fields up to the limit", "Subject: s\n" + fields(kMaxHeaderFields - 1) + "\nbody",
         size_t(kMaxHeaderFields), "body", false},
        {"fields past it, one of them folded",
         "Subject: s\n" + fields(kMaxHeaderFields) + "Y: z\n folded\n\nbody",
         size_t(kMaxHeaderFields), "body", true},
        {"parameters up to the limit",
         "Subject: s\nContent-Type: text/plain; charset=utf-8" + params(kMaxParams - 1, "p") +
             "\n\nbody",
         2, "body", false},
        {"parameters past it",
         "Subject: s\nContent-Type: text/plain" + params(kMaxParams, "p") +
             "; charset=utf-8\n\nbody",
         2, "body", true},
        {"parameters past it over two parts",
         mixed(part("Content-Type: application/x; name=a" + params(half, "p"), "x") +
               part("Content-Type: application/x; name=b" + params(half, "q"), "y")),
         2, "", true},
    };
    for (const auto& c : cases) {
        const HeaderBlock block = parseHeaders(c.data, 0, c.data.size());
        EXPECT_EQ(block.list.size(), c.headers) << c.name;
        const Message m = parsed(c.data);
        EXPECT_EQ(m.text, c.text) << c.name;
        EXPECT_EQ(m.truncated, c.truncated) << c.name;
    }
    const std::string folded = cases[1].data;
    const HeaderBlock block = parseHeaders(folded, 0, folded.size());
    EXPECT_TRUE(block.truncated);
    EXPECT_EQ(block.list.back().value, "y"); // the folded line of a field left out joins none
    // Fields past the limit are still scanned, though not kept. Stopping at the limit would put
    // the remaining header lines into the body.
    EXPECT_EQ(folded.substr(block.bodyStart), "body");
    const std::string value = "text/plain" + params(2 * kMaxParams, "p");
    // Called on its own, parseParams still stops at kMaxParams, here half of what the value holds.
    EXPECT_EQ(int64_t(parseParams(value, value.find(';')).size()), kMaxParams);
}

TEST(AttachmentData, IndexRules) {
    std::string data = mixed(part("Content-Type: application/x; name=empty", "") +
                             part("Content-Type: application/x; name=b", "bytes"));
    EXPECT_FALSE(attachmentDataOf(data, -1).has_value());
    EXPECT_FALSE(attachmentDataOf(data, 2).has_value());
    EXPECT_FALSE(attachmentDataOf("", 0).has_value());
    EXPECT_FALSE(attachmentDataOf("\nno headers", 0).has_value());
    // An attachment without bytes is a result with empty data, while a wrong index gives no result
    // at all. A caller that tests only for empty data would confuse the two.
    auto empty = attachmentDataOf(data, 0);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->data, "");
    EXPECT_EQ(attachmentDataOf(data, 1)->data, "bytes");
}

} // namespace
