/*
 * Checks the CSV writer and its readers against each other, then the conversion between field
 * lists and the Meta and LedgerRow structs. Text goes out through csvLine and comes back through
 * csvParse, which lets a quoted field span lines, or through csvParseLine and csvParseLines, which
 * work line by line. The field tests start from a well-formed list and damage a column or the
 * length, to show which damage refuses the row and which falls back to a default.
 */
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Cleanup;

namespace {

// The mark stays a code unit of its own, as joining QStrings does not compose them, so "e" plus
// U+0301 has length 2.
QString combining(const char* base, char16_t mark) {
    return QString::fromUtf8(base) + QChar(mark);
}

} // namespace

TEST(CleanupCsv, LineQuotesEveryFieldAndDoublesQuotes) {
    EXPECT_EQ(csvLine({"a\"b", "", "c,d"}), QStringLiteral("\"a\"\"b\",\"\",\"c,d\""));
    EXPECT_EQ(csvLine({}), QString());
}

TEST(CleanupCsv, ParseGivesBackWhatLineWrote) {
    const QList<QStringList> cases = {
        {"plain", "with,comma", "with \"quote\"", "tab\there", "cr\rlf\nboth\r\n"},
        {""},
        {" lead", "trail ", "é"},
        {QString::fromUtf8("\xF0\x9F\x93\xA7 mail"),
         QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")},
        // A field that begins with a combining mark keeps its opening quote apart.
        {QString(QChar(0x0301)) + "x", combining("e", 0x0301), QString(QChar(0x0308))},
        {"\r", "\n", "\r\n", "\"", ",", "\t"},
    };
    for (const QStringList& fields : cases) {
        // csvLine writes no line end, so one is added here. Exactly one record must come back even
        // where a field holds CR or LF, because inside quotes these are data.
        const QList<QStringList> parsed = csvParse(csvLine(fields) + "\n");
        ASSERT_EQ(parsed.size(), 1) << fields.join('|').toStdString();
        EXPECT_EQ(parsed.first(), fields);
    }
    // A record without fields cannot round-trip: its line is blank, and blank lines give no
    // record. A single empty field is written as two quotes and does survive.
    EXPECT_TRUE(csvParse(csvLine({}) + "\n").isEmpty());
}

TEST(CleanupCsv, RandomFieldsRoundTrip) {
    // Texts made of the dialect's special characters, emoji and combining marks, mixed.
    const QList<QString> pieces = {"a",
                                   " ",
                                   ",",
                                   "\"",
                                   "\"\"",
                                   "\t",
                                   "\r",
                                   "\n",
                                   "\r\n",
                                   QString(QChar(0x0301)),
                                   QString::fromUtf8("\xF0\x9F\x98\x80"),
                                   QString::fromUtf8("ș"),
                                   QString(QChar(0x200D))};
    // The fixed seed gives the same fields on each run, so a failure can be repeated.
    QRandomGenerator random(20260314);
    for (int round = 0; round < 2000; ++round) {
        QStringList fields;
        // One to six fields: zero would write a blank line, which parses to no record and would
        // fail the size check below.
        const int count = 1 + int(random.bounded(6));
        for (int f = 0; f < count; ++f) {
            QString field;
            const int length = int(random.bounded(8));
            for (int c = 0; c < length; ++c)
                field += pieces[int(random.bounded(int(pieces.size())))];
            fields.append(field);
        }
        const QList<QStringList> parsed = csvParse(csvLine(fields) + "\n");
        ASSERT_EQ(parsed.size(), 1) << csvLine(fields).toStdString();
        ASSERT_EQ(parsed.first(), fields) << csvLine(fields).toStdString();
        // Without line breaks inside, the line-based reader gives the same record.
        if (!fields.join(QString()).contains(u'\n'))
            ASSERT_EQ(csvParseLine(csvLine(fields)), fields) << csvLine(fields).toStdString();
    }
}

TEST(CleanupCsv, LineEndsAreCodePoints) {
    // CR LF is one line end, a lone CR outside quotes is dropped, a lone LF ends the line.
    EXPECT_EQ(csvParse(QStringLiteral("a\r\nb\nc\rd\r\n")),
              (QList<QStringList>{{"a"}, {"b"}, {"cd"}}));
    // A quote followed by a combining mark is still a quote.
    const QString text = QStringLiteral("\"") + QChar(0x0301) + QStringLiteral("x\",y\n");
    EXPECT_EQ(csvParse(text), (QList<QStringList>{{QString(QChar(0x0301)) + "x", "y"}}));
    // CR LF lines read by lines: the CR stays outside any field.
    EXPECT_EQ(csvParseLines(QStringLiteral("\"a\",\"b\"\r\n\"c\"\r\n")),
              (QList<QStringList>{{"a", "b"}, {"c"}}));
}

TEST(CleanupCsv, ParseEdgeCases) {
    struct Case {
        QString text;
        QList<QStringList> records;
    };
    // Quotes may open in the middle of a field: in ab"c,d"e the comma lies between quotes, so the
    // result is the single field abc,de. A quote never closed takes the rest of the text, line
    // ends included, and blanks around unquoted fields are kept.
    const QList<Case> cases = {
        {",\n", {{"", ""}}},
        {"\n\r\n\r", {}},
        {"x,y\na,", {{"x", "y"}, {"a", ""}}},
        {"ab\"c,d\"e", {{"abc,de"}}},
        {"\"\"\n", {{""}}},
        {"a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"\"a\r\nb\"\n", {{"a\r\nb"}}},
        {"\"open,rest\nmore", {{"open,rest\nmore"}}},
        {" a , b ", {{" a ", " b "}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvParse(c.text), c.records) << c.text.toStdString();
}

TEST(CleanupCsv, ParseLinesKeepsATornLineToItself) {
    // The quote before torn is never closed. Reading by lines ends that field at the line end,
    // where csvParse would have run on into the next row.
    const QList<QStringList> records = csvParseLines(QStringLiteral("\"a\",\"torn\n\"b\",\"c\"\n"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], (QStringList{"a", "torn"}));
    EXPECT_EQ(records[1], (QStringList{"b", "c"}));
}

TEST(CleanupFields, MetaFromFieldsRules) {
    QStringList f{"p.eml", "12", "<m>", "Acc", "Inbox", "7", "[\"A\",\"B\"]", "0", "3", "r", "s"};
    std::optional<Meta> m = metaFrom(f);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->categories, (QStringList{"A", "B"}));
    EXPECT_FALSE(m->isRead);
    EXPECT_EQ(m->flag, 3);
    EXPECT_EQ(metaFields(*m), (QStringList{"p.eml", "12", "<m>", "Acc", "Inbox", "7",
                                           "[\"A\",\"B\"]", "0", "3", "r", "s"}));
    // Ten fields are one too few and refuse the row, while surplus fields at the end are ignored.
    EXPECT_FALSE(metaFrom(f.mid(0, 10)));
    EXPECT_TRUE(metaFrom(f + QStringList{"extra"}));
    // A "0" gave unread above; these other texts count as read, even the word false and an empty
    // field.
    for (const char* read : {"false", "", "1"}) {
        f[7] = read;
        EXPECT_TRUE(metaFrom(f)->isRead) << read;
    }
    // A flag is digits only: a sign makes it unusable like any other bad number.
    for (const char* flag : {"", "1.5", "x", "- 1", "99999999999999999999", "+1", "-1"}) {
        f[8] = flag;
        EXPECT_EQ(metaFrom(f)->flag, 0) << flag;
    }
    // The field must be a JSON array holding nothing but strings. One null spoils the whole list,
    // so "a" is not kept either.
    for (const char* cats : {"", "[1,2]", "{\"a\":\"b\"}", "[\"a\",null]"}) {
        f[6] = cats;
        EXPECT_TRUE(metaFrom(f)->categories.isEmpty()) << cats;
    }
    EXPECT_EQ(categoriesJSON({}), QStringLiteral("[]"));
}

TEST(CleanupFields, LedgerRowRoundTripAndRefusals) {
    LedgerRow row;
    row.batch = "b1";
    row.time = "2026-01-02 03:04:05";
    row.status = Status::restored;
    row.meta.path = "A/x.eml";
    row.meta.categories = {"Red", ""};
    row.meta.isRead = false;
    row.meta.flag = 2;
    row.sha = "ab";
    row.bytes = 77;
    QStringList f = ledgerFields(row);
    ASSERT_EQ(f.size(), 16);
    EXPECT_EQ(ledgerFrom(f), row);
    EXPECT_FALSE(ledgerFrom(f.mid(0, 15)));
    for (const char* status : {"Restored", " restored", "gone"}) {
        f[2] = status;
        EXPECT_FALSE(ledgerFrom(f)) << status;
    }
    // The loop left a refused status in the row. Without a valid one ledgerFrom would return
    // nothing, and there would be no row to read bytes from.
    f[2] = "deleted";
    f[15] = "";
    EXPECT_EQ(ledgerFrom(f)->bytes, 0);
    EXPECT_EQ(ledgerHeader().size(), 16);
}

TEST(CleanupFields, StampsRoundTripToWholeSeconds) {
    const QDateTime when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::LocalTime);
    const QString text = stamp(when);
    EXPECT_EQ(text, QStringLiteral("2026-03-04 05:06:07"));
    // The stamp drops the 890 ms rather than rounding up to second 8, so parsing gives the start
    // of second 7.
    EXPECT_EQ(parseStamp(text), when.addMSecs(-890));
    EXPECT_FALSE(parseStamp("2026-03-04 05:06"));
    EXPECT_FALSE(parseStamp(""));
}
