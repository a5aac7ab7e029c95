/*
 * Checks the property list reader and writer mainly by round trips: values go through toXml and
 * back through parse and must compare equal. Elements written by hand are read, rewritten and then
 * looked for letter for letter, so neither step may alter a date or an integer. The remaining
 * tests pin the refusals, where an empty optional stands for a value that has no property list
 * type, unreadable input, a file whose root is no dictionary, or a value of the wrong kind.
 */
#include "platform/PropertyList.h"
#include "tests/support/TestHome.h"

#include <QDateTime>

#include <limits>

namespace {

namespace PropertyList = platform::PropertyList;

// The result is well formed at any depth, so when parse refuses it the nesting alone is the
// reason.
QByteArray nested(int depth) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" +
           QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) +
           "</plist>";
}

TEST(SchedPropertyListTest, ValuesSurviveTheXmlForm) {
    // The text holds characters that XML must escape and letters outside ASCII. The data value is
    // given its length of 3 because its first byte is zero, which would otherwise end it at once.
    const QVariantMap value{
        {"text", QStringLiteral("ăîș \"<&>\"")},
        {"integer", qlonglong(10800)},
        {"negative", qlonglong(-5)},
        {"real", 2.5},
        {"yes", true},
        {"no", false},
        {"data", QByteArray("\0\1\2", 3)},
        {"date", QDateTime(QDate(2026, 3, 14), QTime(9, 30), Qt::UTC)},
        {"list", QVariantList{QStringLiteral("a"), qlonglong(1)}},
        {"dict", QVariantMap{{"Hour", qlonglong(11)}}},
    };
    const auto xml = PropertyList::toXml(value);
    ASSERT_TRUE(xml.has_value());
    EXPECT_TRUE(xml->startsWith("<?xml"));
    EXPECT_EQ(PropertyList::parse(*xml), QVariant(value));
}

TEST(SchedPropertyListTest, StoredValuesSurviveARewriteUnchanged) {
    // Dates reach past 2038-01-19T03:14:07Z, the last second a signed 32-bit count can hold, and
    // back before 1970. Integers sit on the edges of the 64-bit ranges: 9223372036854775807 is
    // expected as signed, one more as unsigned.
    const struct {
        const char* element;
        QVariant value;
    } cases[] = {
        {"<date>2100-01-01T00:00:00Z</date>", QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)},
        {"<date>2069-01-19T03:14:08Z</date>",
         QDateTime(QDate(2069, 1, 19), QTime(3, 14, 8), Qt::UTC)},
        {"<date>2038-01-19T03:14:08Z</date>",
         QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC)},
        {"<date>1900-06-01T12:00:00Z</date>", QDateTime(QDate(1900, 6, 1), QTime(12, 0), Qt::UTC)},
        {"<date>9999-12-31T23:59:59Z</date>",
         QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {"<integer>18446744073709551615</integer>", qulonglong(18446744073709551615ULL)},
        {"<integer>9223372036854775808</integer>", qulonglong(9223372036854775808ULL)},
        {"<integer>9223372036854775807</integer>", qlonglong(9223372036854775807LL)},
        {"<integer>-1</integer>", qlonglong(-1)},
        {"<integer>-9223372036854775808</integer>", std::numeric_limits<qlonglong>::min()},
    };
    for (const auto& c : cases) {
        const QByteArray stored = QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\">"
                                             "<dict><key>k</key>") +
                                  c.element + "</dict></plist>";
        const auto read = PropertyList::parse(stored);
        ASSERT_TRUE(read.has_value()) << c.element;
        EXPECT_EQ(read->toMap().value("k"), c.value) << c.element;
        const auto rewritten = PropertyList::toXml(*read);
        ASSERT_TRUE(rewritten.has_value()) << c.element;
        // Compares the spelling, which an equal value would not prove: the same moment could be
        // written with another offset.
        EXPECT_TRUE(rewritten->contains(c.element)) << rewritten->toStdString();
        EXPECT_EQ(PropertyList::parse(*rewritten), read) << c.element;
    }
}

TEST(SchedPropertyListTest, ValuesWithoutAPropertyListTypeAreRefused) {
    EXPECT_FALSE(PropertyList::toXml(QVariant()).has_value());
    // One invalid leaf, two levels down, refuses the whole tree.
    EXPECT_FALSE(PropertyList::toXml(QVariantMap{{"x", QVariantList{QVariant()}}}).has_value());
}

TEST(SchedPropertyListTest, BadInputReadsAsNothing) {
    const QByteArray cases[] = {
        "",
        "not a property list",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>",
        "bplist00\xff\xff",
        nested(100000),
    };
    for (const QByteArray& data : cases)
        EXPECT_FALSE(PropertyList::parse(data).has_value()) << data.left(60).toStdString();
    // Deep nesting is refused only beyond some limit, which must lie above 100 and below 100000.
    EXPECT_TRUE(PropertyList::parse(nested(100)).has_value());
}

TEST(SchedPropertyListTest, ReadDictionaryWantsADictionaryFile) {
    const QString path = testing_support::baseDir() + "/agent.plist";
    // A valid file with an array as its root, so the refusal is about the root's type.
    testing_support::writeFile(path, PropertyList::toXml(QVariantList{1, 2}).value());
    EXPECT_FALSE(PropertyList::readDictionary(path).has_value());
    testing_support::writeFile(path, PropertyList::toXml(QVariantMap{{"Label", "x"}}).value());
    EXPECT_EQ(PropertyList::readDictionary(path), QVariantMap({{"Label", "x"}}));
    EXPECT_FALSE(PropertyList::readDictionary(path + ".missing").has_value());
}

TEST(SchedPropertyListTest, IntegersAndStringListsAreRecognisedStrictly) {
    EXPECT_EQ(PropertyList::integer(qlonglong(3600)), 3600);
    EXPECT_EQ(PropertyList::integer(3600), 3600);
    // Refused for its type even though it has no fraction.
    EXPECT_FALSE(PropertyList::integer(3600.0).has_value());
    EXPECT_FALSE(PropertyList::integer(QStringLiteral("3600")).has_value());
    // Above the signed range it is no qint64: never a wrapped negative.
    EXPECT_FALSE(PropertyList::integer(qulonglong(18446744073709551615ULL)).has_value());
    EXPECT_EQ(PropertyList::integer(qulonglong(7)), 7);
    EXPECT_EQ(PropertyList::strings(QVariantList{"a", "b"}), QStringList({"a", "b"}));
    // An empty list is a valid answer, distinct from the empty optional that means refusal.
    EXPECT_EQ(PropertyList::strings(QVariantList{}), QStringList());
    EXPECT_FALSE(PropertyList::strings(QVariantList{"a", 1}).has_value());
    EXPECT_FALSE(PropertyList::strings(QStringLiteral("a")).has_value());
}

} // namespace
