// The pieces the stand-in's export modes are built from: boundaries made anew by a save, the
// names asked for, folder names and year ranges.
#include "standin/ExportScope.h"
#include "standin/StagedMessage.h"

#include <gtest/gtest.h>

#include <QDateTime>

// The inner boundary "ab-1" begins with the outer one, "ab", so a plain text replacement of "ab"
// would turn "--ab-1" into "--B_42_1-1" and detach the inner parts.
TEST(StagedMessage, EverySaveGetsItsOwnBoundariesAndKeepsTheRestOfTheMessage) {
    const QByteArray nested =
        "Content-Type: multipart/mixed; boundary=ab\r\n\r\n"
        "--ab\r\nContent-Type: multipart/alternative; BOUNDARY=\"ab-1\"\r\n\r\n"
        "--ab-1\r\n\r\ntext\r\n--ab-1--\r\n--ab--\r\n";
    // Each new boundary joins the number passed in, 42, with a counter in order of declaration.
    // The parameter name is matched in either case, and quotes stay only where the original had
    // them.
    EXPECT_EQ(StagedMessage::newBoundaries(nested, 42),
              "Content-Type: multipart/mixed; boundary=B_42_1\r\n\r\n"
              "--B_42_1\r\nContent-Type: multipart/alternative; BOUNDARY=\"B_42_2\"\r\n\r\n"
              "--B_42_2\r\n\r\ntext\r\n--B_42_2--\r\n--B_42_1--\r\n");
    // With no boundary declared there is nothing to replace, so the bytes come back as they were,
    // the lone \xe9 included.
    const QByteArray plain = "Subject: \xe9t\xe9\r\n\r\nno parts\r\n";
    EXPECT_EQ(StagedMessage::newBoundaries(plain, 7), plain);
    // Bytes that are not UTF-8 pass through unchanged.
    const QByteArray latin =
        "Content-Type: multipart/mixed; boundary=x\r\n\r\n--x\r\n\xff\xfe\r\n--x--\r\n";
    EXPECT_EQ(StagedMessage::newBoundaries(latin, 1),
              "Content-Type: multipart/mixed; "
              "boundary=B_1_1\r\n\r\n--B_1_1\r\n\xff\xfe\r\n--B_1_1--\r\n");
}

TEST(StagedMessage, FinalNamesAreOneSafeFileName) {
    // Built in local time, and the expected names show the same clock time, 18:05, so the name
    // must be formatted in local time too.
    const qint64 when = QDateTime(QDate(2024, 2, 29), QTime(18, 5)).toSecsSinceEpoch();
    struct Case {
        QString subject;
        QString name;
    };
    // Slash and colon are dropped, not replaced, so "12/2024:" gives "122024", while a tab or line
    // separator becomes a space. The subject is capped at 80 UTF-16 units: 79 letters and an emoji
    // make 81, and a cut at 80 would split its surrogate pair, so the emoji goes entirely.
    const Case cases[] = {
        {"Invoice 12/2024: paid", "2024-02-29 1805 Invoice 122024 paid.eml"},
        {"  \t ", "2024-02-29 1805 (no subject).eml"},
        {QString("Line\u2028break\ttab"), "2024-02-29 1805 Line break tab.eml"},
        {QString(100, u'a'), "2024-02-29 1805 " + QString(80, u'a') + ".eml"},
        {QString(79, u'a') + QString::fromUcs4(U"\U0001F600"),
         "2024-02-29 1805 " + QString(79, u'a') + ".eml"}, // never half a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(StagedMessage::finalName(when, c.subject), c.name) << c.subject.toStdString();
    // A time of zero means no date is known, not 1970.
    EXPECT_EQ(StagedMessage::finalName(0, "x"), "undated x.eml");
}

TEST(ExportScope, FolderNamesStayOneHarmlessComponent) {
    struct Case {
        const char* name;
        const char* component;
    };
    // A slash must not survive, or one folder would become two path levels; a leading dot must not
    // either, or the name would be hidden or climb to the parent.
    for (const Case c : {Case{"Inbox", "Inbox"}, Case{"a/b", "a-b"}, Case{"..", "_"},
                         Case{".", "_"}, Case{"", "_"}, Case{".hidden", "_hidden"},
                         Case{"tab\there", "tab here"}, Case{" Spaced ", "Spaced"}})
        EXPECT_EQ(ExportScope::component(c.name), c.component) << c.name;
}

TEST(ExportScope, YearRangesReadAndSelect) {
    // Midday in June lies in 2019 in every time zone.
    const qint64 in2019 = QDateTime(QDate(2019, 6, 1), QTime(12, 0)).toSecsSinceEpoch();
    struct Case {
        const char* text;
        bool valid;
        bool has2019;
        bool hasUndated;
    };
    // Zero leaves that side open and both ends are inclusive, so "2019:2019" holds the whole year.
    const Case cases[] = {
        {"0:0", true, true, true},         {"2019:0", true, true, false},
        {"0:2018", true, false, false},    {"2019:2019", true, true, false},
        {"2020:2021", true, false, false}, {"2019", false, false, false},
        {"a:0", false, false, false},      {"0:0:0", false, false, false},
        {"-1:0", false, false, false},     {":", false, false, false},
    };
    for (const Case& c : cases) {
        const auto range = ExportScope::YearRange::parse(c.text);
        ASSERT_EQ(range.has_value(), c.valid) << c.text;
        if (!range) continue;
        EXPECT_EQ(range->contains(in2019), c.has2019) << c.text;
        // Undated mail belongs only to the fully open range: "0:2018" would hold 1970, yet it must
        // refuse zero.
        EXPECT_EQ(range->contains(0), c.hasUndated) << c.text;
    }
}
