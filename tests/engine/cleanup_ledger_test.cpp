/*
 * Covers the path from the text of DELETED.csv to the last known state of each message: splitting
 * into records, turning 16 fields into a ledger row, reading the file, and reducing the rows to
 * one per message id. Damaged or foreign rows are dropped one by one, so that one bad line does
 * not hide the rest of the ledger.
 */
#include "engine/CleanupCsv.h"
#include "engine/CleanupLedger.h"
#include "tests/support/TestHome.h"

#include <QDir>

#include <sys/stat.h>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

using Records = QList<QStringList>;

TEST(CleanupCsv, ParsesTheDialect) {
    // Quotes switch quoting on and off even inside a field, so ab"c,d"e is the single field
    // abc,de. Outside quotes a carriage return vanishes and an empty line gives no record, while
    // inside quotes both are kept as text. Text that ends within quotes still yields its record,
    // and a comma at the very end adds an empty field.
    const struct {
        const char* text;
        Records records;
    } cases[] = {
        {"\"a\",\"b\"\"c\",\"\"\n", {{"a", "b\"c", ""}}},
        {",\n", {{"", ""}}},
        {"\n\r\n\r\n", {}},
        {"x,", {{"x", ""}}},
        {" a , b \n", {{" a ", " b "}}},
        {"ab\"c,d\"e\n", {{"abc,de"}}},
        {"\"multi\nline\",2\r\nnext\n", {{"multi\nline", "2"}, {"next"}}},
        {"\"kept\r\ncrlf\"\r\n", {{"kept\r\ncrlf"}}},
        {"\"open,to the end", {{"open,to the end"}}},
        {"\"\"", {{""}}},
        {"a\rb\n", {{"ab"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cleanup::csvParse(QString::fromUtf8(c.text)), c.records) << c.text;
}

TEST(CleanupCsv, OneRecordPerPhysicalLine) {
    // Here a line break ends the record even inside an open quote, so "b stays a field of the
    // first line. csvParse would run on into the next line instead.
    EXPECT_EQ(Cleanup::csvParseLines("\"a\",\"b\n\"c\",\"d\"\n\n"),
              (Records{{"a", "b"}, {"c", "d"}}));
}

// Gives the 16 fields in file order, with the byte count last, so that tests can vary the status,
// the id and the size.
QStringList ledgerFields(const QString& status, const QString& id, const QString& bytes = "9") {
    return {"batch-1",
            "2026-03-14 09:30:00",
            status,
            "Work/1.eml",
            id,
            "<m@x>",
            "Work",
            "Inbox",
            "77",
            R"(["Red"])",
            "0",
            "+1",
            "2025-01-01 08:00:00",
            "Subject, with comma",
            "abc",
            bytes};
}

TEST(CleanupLedgerRows, FromFields) {
    const std::optional<Cleanup::LedgerRow> row =
        Cleanup::ledgerFrom(ledgerFields("purged", "12"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->status, Cleanup::Status::purged);
    EXPECT_EQ(row->meta.outlookID, "12");
    EXPECT_EQ(row->meta.categories, QStringList{"Red"});
    EXPECT_FALSE(row->meta.isRead);
    EXPECT_EQ(row->meta.flag, 1);
    EXPECT_EQ(row->meta.subject, "Subject, with comma");
    EXPECT_EQ(row->bytes, 9);
}

TEST(CleanupLedgerRows, RefusedRows) {
    EXPECT_FALSE(Cleanup::ledgerFrom(ledgerFields("Deleted", "1")));
    EXPECT_FALSE(Cleanup::ledgerFrom(ledgerFields(" deleted", "1")));
    // Fifteen fields are refused even though only the byte count is gone, whereas an empty byte
    // count is accepted and read as 0.
    EXPECT_FALSE(Cleanup::ledgerFrom(ledgerFields("deleted", "1").mid(0, 15)));
    EXPECT_EQ(Cleanup::ledgerFrom(ledgerFields("deleted", "1", ""))->bytes, 0);
    // One element that is not a string empties the whole list: ["a",null] does not give "a".
    for (const char* json : {"", "[1,2]", "{\"a\":\"b\"}", "[\"a\",null]"})
        EXPECT_TRUE(Cleanup::categoriesFrom(json).isEmpty()) << json;
}

// Writes a record the way the parser reads it: each field quoted and inner quotes doubled, so
// ["Red"] becomes "[""Red""]".
QByteArray line(const QStringList& fields) {
    QStringList quoted;
    for (QString f : fields)
        quoted.append('"' + f.replace("\"", "\"\"") + '"');
    return quoted.join(',').toUtf8() + '\n';
}

class CleanupLedgerFile : public HomeTest {};

TEST_F(CleanupLedgerFile, ReadsRowsSkipsDamageAndKeepsTheLastPerMessage) {
    const QString root = baseDir() + "/export/";
    // The header, the unknown status and the torn line are dropped. The open quote of the torn
    // line must not swallow the purged row after it. That leaves four rows, two of them for
    // message 1, where the later "restored" wins, so latest() has three entries.
    writeFile(root + "DELETED.csv",
              line({"batch", "time", "status"}) + line(ledgerFields("deleted", "1")) +
                  line(ledgerFields("restored", "1")) + line(ledgerFields("emptied", "2")) +
                  line(ledgerFields("unknown", "3")) + "\"torn\",\"row\n" +
                  line(ledgerFields("purged", "4")));
    const QList<Cleanup::LedgerRow> rows = Cleanup::readLedger(root);
    ASSERT_EQ(rows.size(), 4);
    const QHash<QString, Cleanup::LedgerRow> last = Cleanup::latest(rows);
    EXPECT_EQ(last.size(), 3);
    EXPECT_EQ(last.value("1").status, Cleanup::Status::restored);
    EXPECT_EQ(last.value("4").status, Cleanup::Status::purged);

    writeFile(root + "DELETED.csv", line({"batch", "time", "status"}));
    EXPECT_TRUE(Cleanup::readLedger(root).isEmpty());
    EXPECT_TRUE(Cleanup::readLedger(baseDir() + "/none/").isEmpty());
}

TEST_F(CleanupLedgerFile, APipeInPlaceOfTheLedgerIsNotRead) {
    const QString root = baseDir() + "/pipe/";
    QDir().mkpath(root);
    // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
    // check the file type would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "DELETED.csv").constData(), 0600), 0);
    EXPECT_TRUE(Cleanup::readLedger(root).isEmpty());
}

} // namespace
