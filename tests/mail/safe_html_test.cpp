#include "mail/MailParse.h"

#include <gtest/gtest.h>

using namespace MailParse;

namespace {

const std::string kPolicy(cspMeta);
const std::string kMetas = kPolicy + std::string(charsetMeta); // what the head starts with
const std::string kHead = "<head>" + kMetas + "</head>";

struct SafeHtmlCase {
    std::string input;
    std::string expected;
};

TEST(SafeHtml, PolicyPlacement) {
    EXPECT_EQ(cspMeta.size(), 114u);
    const SafeHtmlCase cases[] = {
        {"", kHead},
        {"<!doctype html><html><head><title>t</title></head><body>x</body></html>",
         "<!DOCTYPE html><html><head>" + kMetas + "<title>t</title></head><body>x</body></html>"},
        {"<html><body>x</body></html>", "<html>" + kHead + "<body>x</body></html>"},
        {"<!DOCTYPE html PUBLIC \"x\">\n<p>x</p>", "<!DOCTYPE html>" + kHead + "\n<p>x</p>"},
        {"<p>x</p>", kHead + "<p>x</p>"},
        {"text<head>", kHead + "text<head>"}, // head after visible text
        {"  <head>", "  <head>" + kMetas},
        {"<html><p>a</p><!doctype html>", "<html>" + kHead + "<p>a</p>"}, // late doctype dropped
        {"<head></head><head>", "<head>" + kMetas + "</head><head>"},
        // Only TAB, LF, FF, CR and space keep a parser before the head; any end tag ends it.
        {"</html><head>", kHead + "</html><head>"},
        {"</head><head>", kHead + "</head><head>"},
        {"</p><html><head>", kHead + "</p><html><head>"},
        {"\xC2\xA0<head>", kHead + "\xC2\xA0<head>"},
        {"\t\n\f\r <head>", "\t\n\f\r <head>" + kMetas},
        // Other control bytes never reach the output, so they are not text either.
        {std::string("\0<head>", 7), "<head>" + kMetas},
        {"\x01<html>\x1B<head>", "<html><head>" + kMetas},
        {"\x0B\x7F<head>", "<head>" + kMetas},
        // A browser finds the charset declaration only near the start.
        {"<html title=\"" + std::string(600, 'x') + "\"><head>",
         kHead + "<html title=\"" + std::string(600, 'x') + "\"><head>"},
        {"<html>" + std::string(600, ' ') + "<head>",
         "<html>" + kHead + std::string(600, ' ') + "<head>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), c.expected) << c.input;
}

TEST(SafeHtml, ElementsAndText) {
    const SafeHtmlCase cases[] = {
        {"a<script>alert(1)</script>b", "ab"},
        {"a<SCRIPT src=x>alert(1)</ScRiPt >b", "ab"},
        {"a<iframe src=x>inner</iframe>b<object>o</object>c", "abc"},
        {"a<script>never closed", "a"},
        {"x</script>y", "xy"},
        {"<form action=x><input name=q></form>", "<input name=\"q\">"},
        {"<embed src=x><link rel=x><base href=x><frame><param>", ""},
        {"<svg><circle/>t</svg><math>m</math>", "<circle>tm"},
        {"<meta http-equiv=refresh content=\"0;url=x\">", ""},
        {"<meta HTTP-EQUIV=\"x\">", ""},
        {"<meta name=viewport content=\"width=300\">",
         "<meta name=\"viewport\" content=\"width=300\">"},
        {"1 < 2", "1 &lt; 2"},
        {"a<", "a&lt;"},
        {"a</", "a&lt;/"},
        {"a<!-- c -->b", "ab"},
        {"a<!-- never closed b", "a"},
        {"a<?xml x?>b</ x>c<!x>d", "abcd"},
        {"<P CLASS=x>T</P>", "<P CLASS=\"x\">T</P>"},              // case kept
        {"<br/><img src=\"a.png\" />", "<br><img src=\"a.png\">"}, // no self-closing slash
        {"<a title='say \"hi\"'>x</a>", "<a title=\"say &quot;hi&quot;\">x</a>"},
        {"<p id=a checked>", "<p id=\"a\" checked>"},
        {"<p title=\"open>x", "<p title=\"open\">x"}, // unclosed quote ends at >
        {"<p title=x", ""},                           // incomplete tag dropped
        {"a<p", "a"},
        {"</p class=x>", "</p>"},
        {"<style>p{color:red}</style>", "<style>p{color:red}</style>"},
        {"<p =x a=1>", "<p a=\"1\">"},
        {"<p 1a=x _b=y :c=z>", "<p _b=\"y\" :c=\"z\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

TEST(SafeHtml, AttributeRules) {
    const SafeHtmlCase cases[] = {
        {"<img src=x onerror=alert(1)>", "<img src=\"x\">"},
        {"<img src=x OnLoad=\"y\">", "<img src=\"x\">"},
        {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\" JaVaScRiPt:x\">x</a>", "<a>x</a>"},
        {"<a href=\"&#106;avascript:x\">x</a>", "<a>x</a>"},
        {"<a href=\"java&#x09;script:x\">x</a>", "<a>x</a>"},
        {"<a href=\"vbscript:x\">x</a><p title=\"livescript:x\">", "<a>x</a><p>"},
        {"<img src=\"data:image/png;base64,AAAA\">", "<img src=\"data:image/png;base64,AAAA\">"},
        {"<img src=\"data:image/svg+xml;base64,AA\">",
         "<img src=\"data:image/svg+xml;base64,AA\">"},
        {"<a href=\"data:image/svg+xml,x\">x</a>", "<a>x</a>"},
        {"<a href=\"data:text/html,x\">x</a><img src=\"DATA:application/x\">", "<a>x</a><img>"},
        {"<p style=\"width:expression(alert(1))\">", "<p>"},
        {"<p style=\"color:red\">", "<p style=\"color:red\">"},
        {"<iframe srcdoc=x></iframe><button formaction=x>b</button>", "<button>b</button>"},
        // "<" and ">" never stand raw in a value, so a later split at tags cannot cut one.
        {"<p title='a>b' data-x=\"<c>\">", "<p title=\"a&gt;b\" data-x=\"&lt;c&gt;\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

// A browser engine connects to a link's host when the link is pressed or hovered, before a
// navigation could be refused: only links into the document itself keep their target.
TEST(SafeHtml, LinksReachNoHost) {
    const SafeHtmlCase cases[] = {
        {"<a href=\"https://example.com/?a=1&amp;b=2\">x</a>", "<a href=\"#\">x</a>"},
        {"<A HREF='//tracker.example/p'>x</A>", "<A HREF=\"#\">x</A>"},
        {"<map><area href=http://x.example/ alt=a></map>",
         "<map><area href=\"#\" alt=\"a\"></map>"},
        {"<a href=\"mailto:a@b.example\" title=t>x</a>", "<a href=\"#\" title=\"t\">x</a>"},
        {"<a href>x</a><a href=\"\">y</a>", "<a href=\"#\">x</a><a href=\"#\">y</a>"},
        {"<a href=\"&#35;x\">x</a>", "<a href=\"#\">x</a>"},
        {"<a href=\"#part-2\">x</a>", "<a href=\"#part-2\">x</a>"},
        {"<a href=\" #top\">x</a>", "<a href=\" #top\">x</a>"},
        {"<a href=\"javascript:x\" title=\"#\">x</a>", "<a title=\"#\">x</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

// What the plain rules let through and browsers would still act on.
TEST(SafeHtml, BrowserTricksAreClosed) {
    const SafeHtmlCase cases[] = {
        {"<a href=\"&#106avascript:x\">x</a>", "<a>x</a>"}, // reference without ";"
        {"<a href=\"&#x6A&#x61vascript:x\">x</a>", "<a>x</a>"},
        {"<a href=\"javascript&colon;x\">x</a>", "<a>x</a>"}, // HTML5 names
        {"<a href=\"java&Tab;script:x\">x</a>", "<a>x</a>"},
        {"<a href=\"jav&NewLine;ascript:x\">x</a>", "<a>x</a>"},
        {"<a href=\"&#0000106avascript:x\">x</a>", "<a>x</a>"}, // long zero padding
        {"<a href=\"data&colon;text/html,x\">x</a>", "<a>x</a>"},
        {"<a ping=\"https://t.example\">x</a>", "<a>x</a>"},
        {"<textarea><p title=\"</textarea><img src=x onerror=y>\">",
         "<textarea><p title=\"&lt;/textarea&gt;&lt;img src=x onerror=y&gt;\">"},
        {"<title><style></title><img src=x onerror=y></style>",
         "<title><style>\\3c /title>\\3c img src=x onerror=y></style>"},
        {"<style><!-- p{} --></style>", "<style> p{} </style>"},
        {"<svg><style><img src=x onerror=y></style></svg>",
         "<style>\\3c img src=x onerror=y></style>"},
        // Removing a comment marker must not complete an end tag.
        {"<style><-->/style><img src=x onerror=alert(1)>",
         "<style>\\3c /style>\\3c img src=x onerror=alert(1)>"},
        {"<style><<!--/style><img src=x onerror=alert(1)>",
         "<style>\\3c /style>\\3c img src=x onerror=alert(1)>"},
        {"<style><!<!---->/style>x", "<style>\\3c !/style>x"},
        {"<style>a{content:\"</\"}</STYLE>b", "<style>a{content:\"\\3c /\"}</STYLE>b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

TEST(SafeHtml, StyleEndsWhereAParserEndsIt) {
    const SafeHtmlCase cases[] = {
        {"<style>a</stylex>b</style>c", "<style>a\\3c /stylex>b</style>c"},
        {"<style>a</style-x>b</style >c", "<style>a\\3c /style-x>b</style>c"},
        {"<style>a</style:x>b</style/x>c", "<style>a\\3c /style:x>b</style>c"},
        {"<style>a</style1>b</STYLE\tx>c", "<style>a\\3c /style1>b</STYLE>c"},
        {"<style>a</style\nb=1>c", "<style>a</style>c"},
        {"<style>a</stylex", "<style>a\\3c /stylex"}, // runs to the end, as in a browser
        {"<style>a</style", "<style>a"},              // an unfinished end tag is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

TEST(SafeHtml, CharsetDeclarationsAndControlBytesAreRemoved) {
    const SafeHtmlCase cases[] = {
        {"<meta charset=utf-8>", ""},
        {"<META CharSet=\"iso-2022-jp\">x", "x"},
        {"<meta/charset=iso-2022-jp>", ""},
        {"<meta content=\"text/html; charset=iso-2022-jp\">", ""},
        {"<meta content=\"text/html; ch&#97;rset=iso-2022-jp\">", ""},
        {"<meta name=x content=\"CHARSET=x\">", ""},
        {"<p title=\"a\x1B$Bb\">c\x1B(Bd\x0E\x0F" + std::string("\0", 1) + "e</p>",
         "<p title=\"a$Bb\">c(Bde</p>"},
        {"<p>\t\n\f\r</p>", "<p>\t\n\f\r</p>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

// An ISO-2022-JP switch in attribute values would let a browser that honours the message's
// charset swallow the closing quotes and turn text into event handlers. Checked on the bytes:
// no control byte, and the only charset declaration is the output's own UTF-8 one, right after
// the policy, where a browser looks for it.
TEST(SafeHtml, NoTextCanSwitchTheEncoding) {
    const std::string esc = "\x1B";
    const std::string attacks[] = {
        "<head title=\"" + esc + "$B\"><meta charset=iso-2022-jp>" + esc + "(B\" x><img alt=\"" +
            esc + "$B\">" + esc + "(B\" src=x onerror=alert(1) x>",
        "<!doctype html><html><head><meta content=\"text/html; charset=iso-2022-jp\">"
        "<img alt=\"" +
            esc + "$B\">" + esc + "(B\" src=x onerror=alert(1) x>",
        "<html lang=\"" + std::string(2000, 'x') + "\"><head><meta charset=iso-2022-jp>" + esc +
            "$B",
        // Invalid bytes grow threefold when repaired: the window counts what is written.
        "<html lang=\"" + std::string(400, '\xFF') + "\"><head>x",
        "<head title=\"" + std::string(400, '\xFF') + "\">x",
    };
    for (const std::string& html : attacks) {
        const std::string out = safeHTML(html);
        for (unsigned char c : out)
            EXPECT_TRUE(c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n' || c == '\f' || c == '\r')
                << int(c) << " in " << out;
        const size_t declared = out.find(charsetMeta);
        ASSERT_NE(declared, std::string::npos) << out;
        EXPECT_EQ(out.find(kMetas), declared - kPolicy.size()) << out;
        EXPECT_LT(declared + charsetMeta.size(), 1024u) << out;
        EXPECT_EQ(out.find("charset"), out.rfind("charset")) << out;
    }
    EXPECT_EQ(safeHTML(attacks[0]), "<head title=\"$B\">" + kMetas +
                                        "(B\" x><img alt=\"$B\">(B\" src=x onerror=alert(1) x>");
}

TEST(SafeHtml, InvalidUtf8IsRepaired) {
    EXPECT_EQ(safeHTML("a\xFF"), kHead + "a\xEF\xBF\xBD");
}

} // namespace
