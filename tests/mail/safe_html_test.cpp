#include "mail/MailParse.h"

#include <gtest/gtest.h>

using namespace MailParse;

namespace {

const std::string kPolicy(cspMeta);
const std::string kHead = "<head>" + kPolicy + "</head>";

struct Case {
    std::string input;
    std::string expected;
};

TEST(SafeHtml, PolicyPlacement) {
    EXPECT_EQ(cspMeta.size(), 114u);
    const Case cases[] = {
        {"", kHead},
        {"<!doctype html><html><head><title>t</title></head><body>x</body></html>",
         "<!DOCTYPE html><html><head>" + kPolicy + "<title>t</title></head><body>x</body></html>"},
        {"<html><body>x</body></html>", "<html>" + kHead + "<body>x</body></html>"},
        {"<!DOCTYPE html PUBLIC \"x\">\n<p>x</p>", "<!DOCTYPE html>" + kHead + "\n<p>x</p>"},
        {"<p>x</p>", kHead + "<p>x</p>"},
        {"text<head>", kHead + "text<head>"}, // head after visible text
        {"  <head>", "  <head>" + kPolicy},
        {"<html><p>a</p><!doctype html>", "<html>" + kHead + "<p>a</p>"}, // late doctype dropped
        {"<head></head><head>", "<head>" + kPolicy + "</head><head>"},
        // Only TAB, LF, FF, CR and space keep a parser before the head; any end tag ends it.
        {"</html><head>", kHead + "</html><head>"},
        {"</head><head>", kHead + "</head><head>"},
        {"</p><html><head>", kHead + "</p><html><head>"},
        {std::string("\0<head>", 7), kHead + std::string("\0<head>", 7)},
        {"\x01<html><head>", kHead + "\x01<html><head>"},
        {"\x0B<head>", kHead + "\x0B<head>"},
        {"\x7F<head>", kHead + "\x7F<head>"},
        {"<html>\x01<head>", "<html>" + kHead + "\x01<head>"},
        {"\t\n\f\r <head>", "\t\n\f\r <head>" + kPolicy},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), c.expected) << c.input;
}

TEST(SafeHtml, ElementsAndText) {
    const Case cases[] = {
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
        {"<meta charset=utf-8>", "<meta charset=\"utf-8\">"},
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
    const Case cases[] = {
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
        {"<a href=\"https://example.com/?a=1&amp;b=2\">x</a>",
         "<a href=\"https://example.com/?a=1&amp;b=2\">x</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeHTML(c.input), kHead + c.expected) << c.input;
}

// What the plain rules let through and browsers would still act on.
TEST(SafeHtml, BrowserTricksAreClosed) {
    const Case cases[] = {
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

TEST(SafeHtml, InvalidUtf8IsRepaired) {
    EXPECT_EQ(safeHTML("a\xFF"), kHead + "a\xEF\xBF\xBD");
}

} // namespace
