/*
 * Pins down the plain text made from HTML, the decoding of character references, and the search
 * for the end of a raw element. Tables of input and expected text drive the first two, and each
 * row is independent, so a new rule needs only a new row. The third compares positions in the
 * input, not text.
 */
#include "mail/MailParse.h"
#include "mail/RawText.h"

#include <gtest/gtest.h>

using namespace MailParse;

namespace {

struct HtmlTextCase {
    std::string input;
    std::string expected;
};

TEST(HtmlToText, BlocksBreaksWhitespaceAndWhatIsShown) {
    // Breaks are capped, so four in a row still give two line feeds, and a paragraph leaves an
    // empty line where a div leaves none. A "<" opens a tag only before a fitting character, so "3
    // <4" stays text. A quoted ">" does not end a tag, but if the quote never closes, the first
    // ">" does, which is why "xy" remains. Hidden elements leave no space behind.
    const HtmlTextCase cases[] = {
        {"one<br>two", "one\ntwo"},
        {"one<br><br>two", "one\n\ntwo"},
        {"one<br/><br><br><BR>two", "one\n\ntwo"}, // never more than one empty line
        {"<p>one</p><p>two</p>", "one\n\ntwo"},
        {"<h2>Title</h2>text", "Title\n\ntext"},
        {"<div>one</div><div>two</div>", "one\ntwo"},
        {"<ul><li>a</li><li>b</li></ul>", "a\nb"},
        {"<table><tr><td>a</td><td>b</td></tr></table>", "a b"},
        {"sp<b>li</b>t<span>s</span>", "splits"},
        {"a<script>var x = '<p>';</script>b", "ab"},
        {"a<STYLE>p{}</style >b<title>T</title>c", "abc"},
        {"a<!-- hidden -->b", "ab"},
        {"a<!-- never closed b", "a"},
        {"<!DOCTYPE html><?xml x?>text", "text"},
        {"a&nbsp;&nbsp;b\xC2\xA0"
         "c",
         "a b c"},
        {"  lots \n\n of\t space  ", "lots of space"},
        {"<p><br></p>", ""},
        {"<html><body></body></html>", ""},
        {"1 < 2 and 3 <4", "1 < 2 and 3 <4"},
        {"a </ b", "a </ b"},
        {"<a href='x>y'>link</a>", "link"},
        {"<a href='unbalanced>x</a>y", "xy"},
        {"text <b", "text"}, // unterminated tag
        {"<p", ""},
        {"ctl\x01\x02\x03"
         "x",
         "ctl x"},
        {"&amp;lt;", "&lt;"},
        // What the view shows, as it parses with scripting off: nothing of an element it
        // hides or the cleaner removes; noscript content is shown.
        {"a<noframes>nf zanzibar</noframes>b", "ab"},
        {"a<NOFRAMES><p>x</p></noframes >b", "ab"},
        {"a<noembed>x</noembed>b", "ab"},
        {"a<iframe>x</iframe>b", "ab"},
        {"a<template><p>x</p></template>b", "ab"},
        {"a<object data=x>fallback</object>b", "ab"},
        {"a<applet>x</applet>b", "ab"},
        {"a<frameset>x</frameset>b", "ab"},
        {"a<noscript>shown</noscript>b", "ashownb"},
        {"a<noscript><p>shown</p></noscript>b", "a\n\nshown\n\nb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(htmlToText(c.input), c.expected) << c.input;
}

TEST(DecodeEntities, NamedAndNumericReferences) {
    // 150 and x96 are the same number and both give U+2013, while 129 has no Windows-1252
    // character and stays U+0081. Numbers outside Unicode and surrogates become U+FFFD, but a
    // reference that is malformed or has nine digits stays as written. Zero and the zero-width
    // characters vanish.
    const HtmlTextCase cases[] = {
        {"no references", "no references"},
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&amp;lt;", "&lt;"},       // decodes once
        {"&#150;", "\xE2\x80\x93"}, // Windows-1252 remap
        {"&#x96;", "\xE2\x80\x93"},
        {"&#129;", "\xC2\x81"}, // unassigned: kept
        {"&#0;", ""},
        {"&#9;", " "},
        {"&#x200B;", ""},
        {"&zwj;&zwnj;", ""},
        {"&#x110000;", "\xEF\xBF\xBD"},
        {"&#xD800;", "\xEF\xBF\xBD"},
        {"&#123456789;", "&#123456789;"}, // nine digits
        {"&#X41;&#65;", "AA"},
        {"&#x4G;", "&#x4G;"},
        {"&abcdefghijkl;", "&abcdefghijkl;"}, // 12-byte name
        {"&unknown;", "&unknown;"},
        {"&AMP;", "&AMP;"}, // case-sensitive
        {"&amp", "&amp"},
        {"& amp;", "& amp;"},
        {"&;", "&;"},
        {"&nbsp;&ensp;&emsp;&thinsp;", "    "},
        {"&Scedil;&tcedil;&euro;&yuml;&nbsp;", "\xC5\x9E\xC5\xA3\xE2\x82\xAC\xC3\xBF "},
        {"&iexcl;&thorn;", "\xC2\xA1\xC3\xBE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeEntities(c.input), c.expected) << c.input;
}

TEST(SkipRaw, FindsTheClosingTagCaseInsensitively) {
    std::string_view s = "abc</SCRIPT >tail";
    // The result is the position just after the ">" of the closing tag, here 3 + 10 = 13, with the
    // blank before ">" accepted.
    EXPECT_EQ(skipRaw(s, 0, "script"), s.find("tail"));
    // Without a complete closing tag the element runs to the end, so the result is the length of
    // the input.
    EXPECT_EQ(skipRaw("abc</script", 0, "script"), 11u);
    EXPECT_EQ(skipRaw("abc</scr", 0, "script"), 8u);
    // A start past the end is brought back to the length, 3, so the result can still be used as a
    // position in the text.
    EXPECT_EQ(skipRaw("abc", 10, "script"), 3u);
    // A longer name, or a blank a browser does not take as one, leaves the element open.
    for (std::string_view lookalike :
         {"a</scripts>b</script>tail", "a</script\xC2\xA0>b</script>tail"})
        EXPECT_EQ(skipRaw(lookalike, 0, "script"), lookalike.find("tail")) << lookalike;
}

} // namespace
