#include "freespace/CleanupCsv.h"
#include "engine/CleanupFields.h"

#include <gtest/gtest.h>

using namespace Cleanup;

TEST(CleanupCsv, LineQuotesEveryFieldAndDoublesQuotes) {
    EXPECT_EQ(csvLine({"a\"b", "", "c,d"}), QStringLiteral("\"a\"\"b\",\"\",\"c,d\""));
    EXPECT_EQ(csvLine({}), QString());
}

TEST(CleanupCsv, ParseGivesBackWhatLineWrote) {
    const QList<QStringList> cases = {
        {"plain", "with,comma", "with \"quote\"", "tab\there", "cr\rlf\nboth\r\n"},
        {""},
        {" lead", "trail ", "é"},
    };
    for (const QStringList& fields : cases) {
        const QList<QStringList> parsed = csvParse(csvLine(fields) + "\n");
        ASSERT_EQ(parsed.size(), 1) << fields.join('|').toStdString();
        EXPECT_EQ(parsed.first(), fields);
    }
    EXPECT_TRUE(csvParse(csvLine({}) + "\n").isEmpty());
}

TEST(CleanupCsv, ParseEdgeCases) {
    struct Case {
        QString text;
        QList<QStringList> records;
    };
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
    const QList<QStringList> records = csvParseLines("\"a\",\"torn\n\"b\",\"c\"\n");
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0], (QStringList{"a", "torn"}));
    EXPECT_EQ(records[1], (QStringList{"b", "c"}));
}

TEST(CleanupFields, MetaFromFieldsRules) {
    QStringList f{"p.eml", "12", "<m>", "Acc", "Inbox", "7", "[\"A\",\"B\"]", "0", "+3", "r", "s"};
    std::optional<Meta> m = metaFrom(f);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->categories, (QStringList{"A", "B"}));
    EXPECT_FALSE(m->isRead);
    EXPECT_EQ(m->flag, 3);
    EXPECT_EQ(metaFields(*m), (QStringList{"p.eml", "12", "<m>", "Acc", "Inbox", "7",
                                           "[\"A\",\"B\"]", "0", "3", "r", "s"}));
    EXPECT_FALSE(metaFrom(f.mid(0, 10)));
    EXPECT_TRUE(metaFrom(f + QStringList{"extra"}));
    for (const char* read : {"false", "", "1"}) {
        f[7] = read;
        EXPECT_TRUE(metaFrom(f)->isRead) << read;
    }
    for (const char* flag : {"", "1.5", "x", "- 1", "99999999999999999999"}) {
        f[8] = flag;
        EXPECT_EQ(metaFrom(f)->flag, 0) << flag;
    }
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
    row.meta.flag = -2;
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
    f[2] = "deleted";
    f[15] = "";
    EXPECT_EQ(ledgerFrom(f)->bytes, 0);
    EXPECT_EQ(ledgerHeader().size(), 16);
}

TEST(CleanupFields, StampsRoundTripToWholeSeconds) {
    const QDateTime when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::LocalTime);
    const QString text = stamp(when);
    EXPECT_EQ(text, QStringLiteral("2026-03-04 05:06:07"));
    EXPECT_EQ(parseStamp(text), when.addMSecs(-890));
    EXPECT_FALSE(parseStamp("2026-03-04 05:06"));
    EXPECT_FALSE(parseStamp(""));
}
