// Marking the search words in plain text and in sanitised HTML: case and accents ignored,
// positions in the displayed text, tags, style content and entities left alone, at most 800
// marks a call.
#include "archive/ArchiveHighlight.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

namespace {

using ArchiveHighlight::Mark;

// Has to match the tag in the output character for character, as the tests compare whole strings
// and count marks by counting this text.
const QString open = QStringLiteral("<mark style=\"background:#ffe066;color:#000\">");
const QString close = QStringLiteral("</mark>");

// Does not escape its argument, so callers pass the text as it stands in the HTML.
QString marked(const QString& text) {
    return open + text + close;
}

// The marked texts of a plain highlight, in the order found.
QStringList hits(const ArchiveHighlight::Marked& m) {
    // Cuts the pieces out by start and length, so a wrong position shows up as a wrong word.
    QStringList out;
    for (const Mark& mark : m.marks)
        out.append(m.text.mid(mark.start, mark.length));
    return out;
}

TEST(ArchiveHighlight, PlainHitsIgnoreCaseAndAccents) {
    struct Case {
        QString text;
        QStringList terms;
        QStringList hits;
    };
    // A mark can differ in length from its term, because text and term are compared in folded
    // form: "ß" folds to "ss", so the seven letters of "strasse" mark the six of "Straße". The
    // mark covers whole characters of the original, which is why a single "s" finds nothing in
    // "Maße". An empty term is skipped.
    const Case cases[] = {
        {"Café, CAFE and cafe", {"cafe"}, {"Café", "CAFE", "cafe"}},
        {"Café", {"CAFÉ"}, {"Café"}},
        // A decomposed accent stays with its letter.
        {QStringLiteral("cafe\u0301!"), {"cafe"}, {QStringLiteral("cafe\u0301")}},
        {"Şedinţă la şcoală", {"sedinta", "scoala"}, {"Şedinţă", "şcoală"}},
        {"Straße", {"strasse"}, {"Straße"}},
        // The hits of one term never overlap; each search goes on after the hit.
        {"aaaa", {"aa"}, {"aa", "aa"}},
        {"aaa", {"a"}, {"a", "a", "a"}},
        // Terms are looked for one after the other; hits of different terms may overlap.
        {"abcd", {"abc", "bcd"}, {"abc", "bcd"}},
        {"x", {"", "x"}, {"x"}},
        // Half of what one character folds to is no hit.
        {"Maße", {"s"}, {}},
        {QStringLiteral("𝔸 z 𝔸"), {QStringLiteral("z")}, {"z"}},
        {"nothing here", {"absent"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ArchiveHighlight::Marked m = archiveHighlight(c.text, c.terms);
        // The text must come back unchanged, because the marks are positions in it.
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(hits(m), c.hits);
    }
}

TEST(ArchiveHighlight, PositionsAreInTheDisplayedText) {
    const QString text = QStringLiteral("𝔸 Ünïcode, then unicode");
    const ArchiveHighlight::Marked m = archiveHighlight(text, {"unicode"});
    // Positions count UTF-16 units. The first letter takes two of them and the blank one, so the
    // first hit starts at 3; after its seven letters, the comma, a blank and "then " the second
    // starts at 17. Counting characters would give 2 and 16.
    EXPECT_EQ(m.marks, (QList<Mark>{{3, 7}, {17, 7}}));
}

TEST(ArchiveHighlight, AtMostEightHundredMarksAndLongTextsUnmarked) {
    QString thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += QStringLiteral("hit ");
    // There are 1000 hits in the text, so the cap and not the text sets the number.
    EXPECT_EQ(archiveHighlight(thousand, {"hit"}).marks.size(), 800);
    // The cap counts every term together.
    EXPECT_EQ(archiveHighlight(thousand, {"hi", "it"}).marks.size(), 800);

    // Exactly maxPlainBytes long, filler and the four letters of the term together. That is
    // already too long; with one byte less, below, the term is marked.
    const QString big = QString(ArchiveHighlight::maxPlainBytes - 4, u'x') + QStringLiteral("term");
    EXPECT_TRUE(archiveHighlight(big, {"term"}).marks.isEmpty());
    EXPECT_EQ(archiveHighlight(big.sliced(1), {"term"}).marks.size(), 1);
    // Two-byte characters count twice.
    const QString wide =
        QString(ArchiveHighlight::maxPlainBytes / 2, u'é') + QStringLiteral("term");
    // Measured in characters this text is about half the limit, so leaving it unmarked shows that
    // UTF-8 bytes are counted.
    EXPECT_TRUE(archiveHighlight(wide, {"term"}).marks.isEmpty());
}

TEST(ArchiveHighlight, StyledTextEscapesTheTextAndMarksTheUnion) {
    // The terms overlap on purpose: "abc" and "bcd" share two letters and "b" lies within both, so
    // marks written out one by one would nest or cross.
    const ArchiveHighlight::Marked m = archiveHighlight("<b>abcd</b> & x", {"abc", "bcd", "b"});
    const QString styled = m.styled();
    EXPECT_FALSE(styled.contains("<b>"));
    // Qt's own rich text reader judges the result, so the test does not depend on how the styling
    // is written.
    QTextDocument document;
    document.setHtml(styled);
    // Getting the original back shows that the escaping neither lost nor doubled a character.
    EXPECT_EQ(document.toPlainText(), m.text);
    // The background covers exactly the union of the hits: "b" of both tags, and "abcd".
    QString covered;
    // Walks the fragments of the first block, which is enough for a text of one line. A fragment
    // ends where the format changes, so "abcd" comes out in one piece if its background has no
    // gap.
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().background().style() != Qt::NoBrush)
            covered += it.fragment().text() + u'|';
    EXPECT_EQ(covered, "b|abcd|b|");
}

TEST(ArchiveHighlight, NoTermsLeaveBothUnchanged) {
    // An entity, a line break of two characters and a non-breaking space would probably not
    // survive being parsed and written out again, so equality shows that the HTML is passed
    // through as it is.
    const QString html = QStringLiteral("<p class=\"a\">Caf&eacute; &amp; <b>x</b>\r\n\u00a0</p>");
    EXPECT_EQ(archiveHighlightHTML(html, {}), html);
    // A list holding just an empty term counts as no terms at all.
    EXPECT_EQ(archiveHighlightHTML(html, {""}), html);
    EXPECT_EQ(archiveHighlight("text", {}).marks, QList<Mark>{});
}

TEST(ArchiveHighlight, HtmlMarksOnlyTheTextBetweenTags) {
    struct Case {
        const char* name;
        QString html;
        QStringList terms;
        QString expected;
    };
    // Unlike plain marks, marks in HTML never overlap: the earlier start wins, and at the same
    // start the earlier term. Elements such as title or textarea hold raw text, left alone up to
    // their own end tag. A hit that touches an entity is dropped, as a tag inside "&amp;" would
    // break it; "x&y" counts as touching one, while a blank after the ampersand ends that doubt. A
    // "<" that no ">" follows is ordinary text.
    const Case cases[] = {
        {"case and accents",
         "<p>Café CAFE</p>",
         {"cafe"},
         "<p>" + marked("Café") + " " + marked("CAFE") + "</p>"},
        {"a hit inside an earlier mark is dropped",
         "<i>abcd</i>",
         {"abc", "bcd"},
         "<i>" + marked("abc") + "d</i>"},
        {"same start: the earlier term wins",
         "<i>abcd</i>",
         {"ab", "abc"},
         "<i>" + marked("ab") + "cd</i>"},
        {"attribute values are inside the tag",
         "<a title=\"note\" href=\"#note\">note</a>",
         {"note"},
         "<a title=\"note\" href=\"#note\">" + marked("note") + "</a>"},
        {"style content",
         "<STYLE>p.note { color: red }</style><p>note</p>",
         {"note", "red"},
         "<STYLE>p.note { color: red }</style><p>" + marked("note") + "</p>"},
        {"title content",
         "<title>note</title>note",
         {"note"},
         "<title>note</title>" + marked("note")},
        {"textarea content, its tags text",
         "<textarea>note <b>note</b></textarea >note",
         {"note"},
         "<textarea>note <b>note</b></textarea >" + marked("note")},
        {"xmp content", "<xmp>note</xmp/>note", {"note"}, "<xmp>note</xmp/>" + marked("note")},
        {"noframes content",
         "<NoFrames id=x>note</noframes>note",
         {"note"},
         "<NoFrames id=x>note</noframes>" + marked("note")},
        {"script, iframe and noembed content",
         "<script>note</script><iframe>note</iframe><noembed>note</noembed>",
         {"note"},
         "<script>note</script><iframe>note</iframe><noembed>note</noembed>"},
        // The view runs without scripts: noscript content is markup.
        {"noscript content",
         "<NOSCRIPT><b>note</b></noscript>note",
         {"note"},
         "<NOSCRIPT><b>" + marked("note") + "</b></noscript>" + marked("note")},
        {"plaintext in noscript",
         "<noscript><plaintext>note</noscript>note",
         {"note"},
         "<noscript><plaintext>note</noscript>note"},
        {"a look-alike end tag stays inside",
         "<title>note</titles>note</title>note",
         {"note"},
         "<title>note</titles>note</title>" + marked("note")},
        {"a blank that is no HTML white space leaves the title open",
         QStringLiteral("<title>note</title\u00a0>note</title>note"),
         {"note"},
         QStringLiteral("<title>note</title\u00a0>note</title>") + marked("note")},
        {"a look-alike element is markup",
         "<titles>note</titles>",
         {"note"},
         "<titles>" + marked("note") + "</titles>"},
        {"plaintext to the end",
         "note<plaintext>note</plaintext>note",
         {"note"},
         marked("note") + "<plaintext>note</plaintext>note"},
        {"an unclosed title", "<title>note", {"note"}, "<title>note"},
        {"the entity of a non-breaking space", "a&nbsp;nbsp", {"nbsp"}, "a&nbsp;" + marked("nbsp")},
        {"the entity of an ampersand", "AT&amp;T amp", {"amp"}, "AT&amp;T " + marked("amp")},
        {"a word right after an ampersand", "x&y", {"y"}, "x&y"},
        {"a space ends the look back", "x& y", {"y"}, "x& " + marked("y")},
        {"a hit holding an ampersand", "fish&amp;chips", {"fish&amp"}, "fish&amp;chips"},
        {"a long named reference",
         "&CounterClockwiseContourIntegral; integral",
         {"integral"},
         "&CounterClockwiseContourIntegral; " + marked("integral")},
        {"a zero-padded numeric reference",
         "&#0000000065;65",
         {"65"},
         "&#0000000065;" + marked("65")},
        {"a hexadecimal reference", "&#x0000041;41", {"41"}, "&#x0000041;" + marked("41")},
        {"text after the last tag", "<br>tail", {"tail"}, "<br>" + marked("tail")},
        {"an unclosed tag is text", "a < b note", {"note"}, "a < b " + marked("note")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole output is compared, so a change to a tag, an entity or a blank outside the
        // marks fails as well.
        EXPECT_EQ(archiveHighlightHTML(c.html, c.terms), c.expected);
    }
}

// The content of noscript is read as markup, so an element opened in it starts raw text that
// swallows the end tag of noscript. Both words before the element's own end tag stay unmarked, and
// marking resumes after it.
TEST(ArchiveHighlight, ARawTextElementOpenedInNoscriptRunsPastItsEnd) {
    for (const char* element : {"textarea", "title", "xmp", "noframes"}) {
        SCOPED_TRACE(element);
        // One call of arg fills both places of %1, so the start and end tags always match.
        const QString raw = QStringLiteral("<noscript><%1>note</noscript>note</%1>").arg(element);
        EXPECT_EQ(archiveHighlightHTML(raw + "note", {"note"}), raw + marked("note"));
    }
}

TEST(ArchiveHighlight, HtmlCapCountsTheWholeDocument) {
    // 799 marks in the first piece, then a piece of three hits, then one more piece.
    QString first;
    for (int i = 0; i < 799; ++i)
        first += QStringLiteral("w ");
    // The first paragraph uses up 799 marks, which leaves one for the second and none for the
    // third. A count begun anew for each piece of text would give 803.
    const QString html = "<p>" + first + "</p><p>w w w</p><p>w</p>";
    const QString out = archiveHighlightHTML(html, {"w"});
    EXPECT_EQ(out.count(open), 800);
    EXPECT_TRUE(out.endsWith("</p><p>" + marked("w") + " w w</p><p>w</p>"));

    // 10,000 hits in one paragraph.
    QString paragraph;
    for (int i = 0; i < 10000; ++i)
        paragraph += QStringLiteral("word ");
    // The cap must also hold within a single piece of text, not just between pieces.
    EXPECT_EQ(archiveHighlightHTML("<p>" + paragraph + "</p>", {"word"}).count(open), 800);

    // The tags add seven bytes to maxHtmlBytes, so the document is over the limit and comes back
    // as it was.
    const QString big = "<p>" + QString(ArchiveHighlight::maxHtmlBytes, u'w') + "</p>";
    EXPECT_EQ(archiveHighlightHTML(big, {"w"}), big);
}

} // namespace
