/*
 * Checks the readers of the CSV files kept in an export folder: the ledger DELETED.csv,
 * MANIFEST.csv and MANIFEST-META.csv. Most tests write raw bytes into a temporary home, read them
 * back through the Cleanup functions and compare rows, so damage of many kinds can be placed
 * exactly. Ledger rows are appended over time, and for each message the last valid row counts,
 * which makes file order part of the meaning. The tests also separate a file that is missing from
 * one that is there but must not be read.
 */
#include "foundation/Paths.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/DurableAppend.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <functional>

#include <sys/stat.h>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

using Records = QList<QStringList>;

// A blank line gives no record, yet a line holding only two quotes gives one record with one empty
// field. CR LF is kept inside quotes and ends the record outside them, while a lone CR outside
// quotes disappears.
TEST(CleanupCsv, ParsesTheDialect) {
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
    // The quote before b is still open at the line end. It ends there, so the second line starts
    // afresh with its own two fields; the blank last line adds nothing.
    EXPECT_EQ(Cleanup::csvParseLines(QStringLiteral("\"a\",\"b\n\"c\",\"d\"\n\n")),
              (Records{{"a", "b"}, {"c", "d"}}));
}

// Gives the sixteen columns of a ledger row in file order, with status at index 2, the message id
// at 4 and the size at 15; tests below change columns by these indexes. Cleanup::ledgerFields is a
// different function, which turns a LedgerRow into fields, so the qualifier matters in calls.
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
            "1",
            "2025-01-01 08:00:00",
            "Subject, with comma",
            "abc",
            bytes};
}

TEST(CleanupLedgerRows, FromFields) {
    const std::optional<Cleanup::LedgerRow> row = Cleanup::ledgerFrom(ledgerFields("purged", "12"));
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
    EXPECT_FALSE(Cleanup::ledgerFrom(ledgerFields("deleted", "1").mid(0, 15)));
    EXPECT_EQ(Cleanup::ledgerFrom(ledgerFields("deleted", "1", ""))->bytes, 0);
    // Sizes are digits only: a sign makes the field unusable.
    EXPECT_EQ(Cleanup::ledgerFrom(ledgerFields("deleted", "1", "+9"))->bytes, 0);
    // An unusable size costs only the size, which becomes 0, while an unknown status or a missing
    // column refuses the row.
    EXPECT_EQ(Cleanup::ledgerFrom(ledgerFields("deleted", "1", "-9"))->bytes, 0);
    for (const char* json : {"", "[1,2]", "{\"a\":\"b\"}", "[\"a\",null]"})
        EXPECT_TRUE(Cleanup::categoriesFrom(json).isEmpty()) << json;
}

// Quotes each field and doubles the quotes inside it, without going through csvLine, so the reader
// tests do not rest on the writer. The loop takes each field by value because replace changes the
// string in place.
QByteArray line(const QStringList& fields) {
    QStringList quoted;
    for (QString f : fields)
        quoted.append('"' + f.replace("\"", "\"\"") + '"');
    return quoted.join(',').toUtf8() + '\n';
}

class CleanupLedgerFile : public HomeTest {};

TEST_F(CleanupLedgerFile, ReadsRowsSkipsDamageAndKeepsTheLastPerMessage) {
    const QString root = baseDir() + "/export/";
    // Four of these lines are rows: both for message 1, then those for 2 and 4. The header and the
    // torn line have too few fields, and "unknown" is no status. The torn line leaves a quote
    // open, so the purged row after it survives only because the ledger is read line by line.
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

TEST_F(CleanupLedgerFile, ReadsWhatWasAppendedSinceAGivenSize) {
    const QString root = baseDir() + "/export/";
    EXPECT_EQ(Cleanup::ledgerSize(root), 0);
    // A torn last line: the append closes it first, and the row after it is read whole.
    writeFile(root + "DELETED.csv", line({"batch", "time", "status"}) +
                                        line(ledgerFields("deleted", "1")) + "\"torn\",\"ro");
    // This size includes the torn bytes. Reading from here starts with the line end that the
    // append puts after them, which is a blank line and gives no row, and then meets the new row
    // whole.
    const qint64 before = Cleanup::ledgerSize(root);
    Cleanup::LedgerRow row = Cleanup::readLedger(root).value(0);
    row.meta.outlookID = "2";
    ASSERT_TRUE(Cleanup::appendLedger(root, {row}));
    const QList<Cleanup::LedgerRow> appended = Cleanup::readLedger(root, before);
    ASSERT_EQ(appended.size(), 1);
    EXPECT_EQ(appended[0], row);
    EXPECT_EQ(Cleanup::readLedger(root).size(), 2);
    // An offset at the very end of the file is valid and gives no rows.
    EXPECT_TRUE(Cleanup::readLedger(root, Cleanup::ledgerSize(root)).isEmpty());
}

TEST_F(CleanupLedgerFile, ALedgerThatCannotBeReadIsNotAnEmptyOne) {
    const QString root = baseDir() + "/export/";
    const QString ledger = root + "DELETED.csv";
    const struct {
        const char* name;
        std::function<void()> make;
        bool readable;
    } cases[] = {
        {"missing", [] {}, true},
        {"header only",
         [&] {
             writeFile(ledger, line({"batch", "time", "status"}));
         },
         true},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(ledger).constData(), 0600), 0); },
         false},
        {"a link",
         [&] {
             // The link points to a ledger with a good row in it, so a reader that followed the
             // link would be caught by the row it returns.
             writeFile(baseDir() + "/elsewhere.csv", line(ledgerFields("deleted", "1")));
             ASSERT_TRUE(QFile::link(baseDir() + "/elsewhere.csv", ledger));
         },
         false},
        {"a dangling link", [&] { ASSERT_TRUE(QFile::link(baseDir() + "/nowhere", ledger)); },
         false},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(ledger)); }, false},
    };
    for (const auto& c : cases) {
        // Each case needs an empty folder: what the one before left, be it pipe, link or folder,
        // would stand in the way of the next. The pipe has no writer, so a plain blocking open for
        // reading would hang the test instead of failing it.
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        c.make();
        // tryReadLatest tells the two situations apart: a missing ledger or a bare header gives an
        // empty map, an unreadable one gives no map at all. readLedger further down returns an
        // empty list for both.
        const auto last = Cleanup::tryReadLatest(root);
        EXPECT_EQ(last.has_value(), c.readable) << c.name;
        if (last) EXPECT_TRUE(last->isEmpty()) << c.name;
        // What relies on an export with such a ledger is unknown, never none.
        EXPECT_EQ(Cleanup::removedFromMailClient(root),
                  c.readable ? std::optional(0) : std::nullopt)
            << c.name;
        EXPECT_TRUE(Cleanup::readLedger(root).isEmpty()) << c.name; // nothing read through it
    }
}

TEST_F(CleanupLedgerFile, CountsWhatLeftTheMailClient) {
    const QString root = baseDir() + "/export/";
    QByteArray ledger = line({"batch", "time", "status"});
    // The last row of each message decides. Message 1 was restored and no longer counts, and
    // message 4 moved from pending to deleted and does. A last status of failed or pending is not
    // counted.
    for (const auto& [status, id] : QList<std::pair<QString, QString>>{{"deleted", "1"},
                                                                       {"restored", "1"},
                                                                       {"emptied", "2"},
                                                                       {"purged", "3"},
                                                                       {"pending", "4"},
                                                                       {"deleted", "4"},
                                                                       {"failed", "5"},
                                                                       {"pending", "6"}})
        ledger += line(ledgerFields(status, id));
    writeFile(root + "DELETED.csv", ledger);
    EXPECT_EQ(Cleanup::removedFromMailClient(root), 3); // 2, 3 and 4
    EXPECT_EQ(Cleanup::removedFromMailClient(baseDir() + "/none/"), 0);
}

TEST_F(CleanupLedgerFile, LatestFollowsCanonicalEquivalence) {
    Cleanup::LedgerRow a, b;
    a.meta.outlookID = "e" + QString(QChar(0x0301)); // decomposed
    a.status = Cleanup::Status::deleted;
    b.meta.outlookID = QString(QChar(0x00E9)); // precomposed
    b.status = Cleanup::Status::restored;
    // Both ids are the same letter in two spellings, so they share one key, and the later row b
    // replaces a.
    const auto last = Cleanup::latest({a, b});
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last.begin()->status, Cleanup::Status::restored);
    // Meta equality follows the same rule: the decomposed id in a equals the precomposed one here.
    EXPECT_EQ(a.meta, (Cleanup::Meta{.outlookID = QString(QChar(0x00E9))}));
}

// Each key with the exact texts of its row: equal maps hold the same rows text for text.
QMap<QString, QStringList> exactly(const QHash<QString, Cleanup::LedgerRow>& rows) {
    // Comparing LedgerRow values directly would be too lenient, since Meta equality accepts
    // canonically equivalent texts. QString compares code unit by code unit, so a changed spelling
    // shows up here.
    QMap<QString, QStringList> out;
    for (auto at = rows.cbegin(); at != rows.cend(); ++at)
        out.insert(at.key(), Cleanup::ledgerFields(at.value()));
    return out;
}

TEST_F(CleanupLedgerFile, ReadingTheLatestRowsStraightFromTheFileAsLatestOfEveryRow) {
    const QString root = baseDir() + "/export/";
    // Every field of message 1 changes in its later row, and damaged lines for it follow.
    QStringList changed = ledgerFields("deleted", "1", "12");
    // Together with the three lines below and the size 12 passed above, this changes each column
    // except the id, which has to stay 1 for the row to replace the earlier one. Status differs
    // too, deleted after pending. A column left over from the earlier row would therefore show.
    for (int i : {0, 1, 3, 5, 6, 7, 8, 12, 13, 14})
        changed[i] += QStringLiteral(" ș");
    changed[9] = R"(["Blue","Roșu"])";
    changed[10] = "1";
    changed[11] = "0";
    // A restored row for message 1 with a byte that is never valid in UTF-8. It stands after the
    // changed row, so accepting it would replace that row's values.
    QByteArray notUtf8 = line(ledgerFields("restored", "1"));
    notUtf8.replace("Subject", "Sub\xffject");
    const QString decomposed = "e" + QString(QChar(0x0301)), precomposed(QChar(0x00E9));
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"a later row over every field, then damage",
         line(Cleanup::ledgerHeader()) + line(ledgerFields("pending", "1")) + line(changed) +
             line(ledgerFields("deleted", "1").mid(0, 15)) + line(ledgerFields("Deleted", "1")) +
             notUtf8 + line(ledgerFields("pending", "2"))},
        {"canonically equivalent ids, then empty ones",
         line(ledgerFields("deleted", decomposed)) + line(ledgerFields("restored", precomposed)) +
             line(ledgerFields("failed", "")) + "\n" + line(ledgerFields("purged", ""))},
        {"a torn last row", line(ledgerFields("deleted", "3")) +
                                line(ledgerFields("restored", "3", "123")).chopped(3)},
        {"a header only", line(Cleanup::ledgerHeader())},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(root + "DELETED.csv", c.text);
        EXPECT_EQ(exactly(Cleanup::readLatest(root)),
                  exactly(Cleanup::latest(Cleanup::readLedger(root))));
        // From the start of each line on, as after a given ledger size.
        for (qsizetype from = 0; (from = c.text.indexOf('\n', from) + 1) > 0;)
            EXPECT_EQ(exactly(Cleanup::readLatest(root, from)),
                      exactly(Cleanup::latest(Cleanup::readLedger(root, from))))
                << from;
    }

    writeFile(root + "DELETED.csv", cases[0].text);
    const QHash<QString, Cleanup::LedgerRow> first = Cleanup::readLatest(root);
    ASSERT_EQ(first.size(), 2);
    // The three damaged lines for message 1 come later in the file but do not count, so the last
    // valid row stands.
    EXPECT_EQ(Cleanup::ledgerFields(first.value("1")), changed);
    writeFile(root + "DELETED.csv", cases[1].text);
    const QHash<QString, Cleanup::LedgerRow> second = Cleanup::readLatest(root);
    EXPECT_EQ(second.value(precomposed).status, Cleanup::Status::restored);
    // An empty id is a key like any other: the failed row and the purged row share it, and the
    // later one wins.
    EXPECT_EQ(second.value("").status, Cleanup::Status::purged);
    EXPECT_EQ(second.size(), 2);
    writeFile(root + "DELETED.csv", cases[2].text);
    EXPECT_EQ(Cleanup::readLatest(root).value("3").status, Cleanup::Status::restored);
    // The row was written with size 123, and cutting off its last three bytes removed the 3, the
    // closing quote and the line end. What remains still has sixteen fields, so the row is
    // accepted with size 12.
    EXPECT_EQ(Cleanup::readLatest(root).value("3").bytes, 12);
    EXPECT_TRUE(Cleanup::readLatest(baseDir() + "/none/").isEmpty());
}

class ManifestFile : public HomeTest {
protected:
    // Initialised after the HomeTest base has been constructed, so baseDir() is called on a
    // finished base.
    QString root = baseDir() + "/export/";
    void write(const QByteArray& text) { writeFile(root + "MANIFEST.csv", text); }
};

TEST_F(ManifestFile, ReadsRowsByTheColumnTable) {
    EXPECT_EQ(Cleanup::readManifest(root), std::nullopt); // missing
    write("path,bytes,sha256,message_id\n");
    ASSERT_TRUE(Cleanup::readManifest(root));
    EXPECT_TRUE(Cleanup::readManifest(root)->isEmpty()); // header only: a list, empty
    write("path,bytes,sha256,message_id\n"
          "\"A/1.eml\",12,aa,\"<1@x>\"\n"
          "\"A/2.eml\",,bb\n"
          "\"A/3.eml\",+7,cc,\"<3@x>\",extra\n"
          "\"A/4.eml\",-7,dd\n"
          "\"A/5\n.eml\",99999999999999999999,ee\n"
          "short,1\n");
    const auto rows = Cleanup::readManifest(root);
    ASSERT_TRUE(rows);
    // A size that is empty, signed or too large becomes -1 here, not 0 as in the ledger, so it
    // cannot be taken for an empty file. Three fields are enough, a missing message id reads as
    // empty and surplus fields are ignored. The line with two fields is dropped, and a quoted path
    // may span lines.
    const QList<Cleanup::ManifestRow> expected = {{"A/1.eml", 12, "aa", "<1@x>"},
                                                  {"A/2.eml", -1, "bb", ""},
                                                  {"A/3.eml", -1, "cc", "<3@x>"},
                                                  {"A/4.eml", -1, "dd", ""},
                                                  {"A/5\n.eml", -1, "ee", ""}};
    EXPECT_EQ(*rows, expected);
}

// A damaged record costs only itself: the rows around it stay, and the log says how many were
// left out.
TEST_F(ManifestFile, ADamagedRecordIsSkippedAloneAndLogged) {
    // At 1100 KiB this field is too long for a single record. The open-quote case gets past the
    // limit differently, with two lines of 600 KiB that add up to 1200 KiB.
    const QByteArray longField(1100 * 1024, 'x');
    const struct {
        const char* name;
        QByteArray damaged;
    } cases[] = {
        {"an invalid byte", "\"A/\xff.eml\",1,bb\n"},
        {"an invalid byte in a field spanning lines", "\"A/2\n\xc3(.eml\",1,bb\n"},
        {"a record longer than any row", "\"A/" + longField + ".eml\",1,bb\n"},
        {"a quote left open over many lines",
         "\"A/2\n" + QByteArray(600 * 1024, 'z') + "\n" + QByteArray(600 * 1024, 'z') + "\n"},
    };
    const QList<Cleanup::ManifestRow> kept{{"A/1.eml", 1, "aa", ""}, {"A/3.eml", 3, "cc", ""}};
    for (const auto& c : cases) {
        // The damage sits between two good rows. For the open quote this means that the reader
        // must give up on the record and find the start of a line again, or it would swallow the
        // row for A/3.eml.
        write("path,bytes,sha256\n\"A/1.eml\",1,aa\n" + c.damaged + "\"A/3.eml\",3,cc\n");
        const auto rows = Cleanup::readManifest(root);
        ASSERT_TRUE(rows) << c.name;
        EXPECT_EQ(*rows, kept) << c.name;
    }
    const QString log = QString::fromUtf8(testing_support::readFile(Paths::appLog()));
    // One entry for each of the four cases, and each entry counts one record, even where the
    // damage covers several lines.
    EXPECT_EQ(log.count("MANIFEST.csv: 1 rânduri deteriorate au fost sărite în " + root), 4);
}

TEST_F(ManifestFile, CrLfReadsAsLfAndASpecialFileAsNoManifest) {
    write("path,bytes,sha256\r\n\"A/1.eml\",1,aa\r\n\"A/2.eml\",2,bb\r\n");
    const auto crlf = Cleanup::readManifest(root);
    write("path,bytes,sha256\n\"A/1.eml\",1,aa\n\"A/2.eml\",2,bb\n");
    EXPECT_EQ(crlf, Cleanup::readManifest(root));
    // The comparison above would also hold if both reads had failed, so this makes sure that there
    // was a list.
    ASSERT_TRUE(crlf);
    EXPECT_EQ(crlf->size(), 2);
    // mkfifo fails when the path already exists, so the regular file has to go first.
    QFile::remove(root + "MANIFEST.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "MANIFEST.csv").constData(), 0600), 0);
    EXPECT_EQ(Cleanup::readManifest(root), std::nullopt);
}

TEST_F(CleanupLedgerFile, MetadataKeepsTheLaterLineAndDropsShortOnes) {
    const QString root = baseDir() + "/export/";
    const QString decomposed = "A/Cafe" + QString(QChar(0x0301)) + ".eml";
    const QString precomposed = "A/Caf" + QString(QChar(0x00E9)) + ".eml";
    auto meta = [](const QString& path, const QString& id) {
        return QStringList{path, id, "<m>", "Acc", "Inbox", "7", "[]", "1", "0", "r", "s"};
    };
    // Six lines follow the header and three entries remain. The first two paths are canonically
    // equivalent and share a key, where the later id 2 wins. The line with ten fields and the one
    // with an invalid byte are dropped, while a twelfth field does no harm.
    QByteArray text = line(Cleanup::metaHeader()) + line(meta(decomposed, "1")) +
                      line(meta(precomposed, "2")) + line(meta("A/b.eml", "3").mid(0, 10)) +
                      line(meta("A/c.eml", "4") + QStringList{"twelfth"}) + "\"A/\xff\",\"5\"\n" +
                      line(meta("A/d.eml", "6"));
    writeFile(root + "MANIFEST-META.csv", text);
    const QHash<QString, Cleanup::Meta> metas = Cleanup::readMeta(root);
    EXPECT_EQ(metas.size(), 3);
    // The map is keyed by the composed form, so a path from elsewhere must go through nfc before
    // the lookup.
    EXPECT_EQ(metas.value(Cleanup::nfc(decomposed)).outlookID, "2");
    EXPECT_EQ(metas.value("A/c.eml").outlookID, "4");
    EXPECT_EQ(metas.value("A/d.eml").outlookID, "6");
    EXPECT_FALSE(metas.contains("A/b.eml"));
    EXPECT_TRUE(Cleanup::readMeta(baseDir() + "/none/").isEmpty());
}

TEST_F(CleanupLedgerFile, EndsWithPartialLine) {
    const QString path = baseDir() + "/p/file";
    // A missing file has no partial line, and neither has an empty one. Otherwise the last byte
    // decides, and it must be LF: a CR alone still leaves the line open.
    EXPECT_FALSE(Cleanup::endsWithPartialLine(path));
    const struct {
        const char* text;
        bool partial;
    } cases[] = {{"", false}, {"a\n", false}, {"\"a\",\"b\"", true}, {"a\nb", true}, {"\r", true}};
    for (const auto& c : cases) {
        writeFile(path, c.text);
        EXPECT_EQ(Cleanup::endsWithPartialLine(path), c.partial) << c.text;
    }
}

TEST_F(CleanupLedgerFile, NoByteSequenceBreaksTheReaders) {
    const QString root = baseDir() + "/noise/";
    // Mixes delimiters, line ends, pieces of UTF-8 sequences and letters of real status words. The
    // blank after \x80 must stay: a hex escape takes all the hex digits that follow, so "de" would
    // become part of it.
    const QByteArray alphabet = "\"\",\n\r\xff\xc3\xa9\xe2\x80 deletedpending[]012";
    quint32 state = 11;
    QByteArray noise;
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 96; ++i) {
            // A linear congruential generator with a fixed start, so each run makes the same
            // noise. Unsigned arithmetic wraps by definition, and the index comes from the upper
            // bits because the low ones repeat after short periods.
            state = state * 1103515245u + 12345u;
            noise += alphabet[int((state >> 16) % quint32(alphabet.size()))];
        }
        // The noise is not cleared between rounds, so the files grow by 96 bytes each time, up to
        // 28,800.
        for (const char* name : {"DELETED.csv", "MANIFEST-META.csv", "MANIFEST.csv"})
            writeFile(root + name, noise);
        // Ledger and metadata are read line by line, so no path can contain a line end. Manifest
        // fields may contain one, so there only the number of rows is bounded: one per line end
        // and one for an unfinished last line.
        for (const Cleanup::LedgerRow& row : Cleanup::readLedger(root))
            EXPECT_FALSE(row.meta.path.contains(u'\n'));
        for (const Cleanup::Meta& meta : Cleanup::readMeta(root))
            EXPECT_FALSE(meta.path.contains(u'\n'));
        EXPECT_LE(Cleanup::readManifest(root).value_or(QList<Cleanup::ManifestRow>()).size(),
                  noise.count('\n') + 1);
    }
}

TEST_F(CleanupLedgerFile, ALongLedgerReadsBackAsWritten) {
    // Values that repeat near and far apart, as the rows of a long run do, and more distinct
    // ones than a reader keeps at hand to share.
    const QString root = baseDir() + "/long/";
    QDir().mkpath(root);
    QList<Cleanup::LedgerRow> rows;
    for (int i = 0; i < 12000; ++i) {
        Cleanup::LedgerRow r;
        r.batch = QString("B%1").arg(i / 40);
        r.time = QString("2026-03-14 10:%1:00").arg(i / 100 % 60, 2, 10, QChar('0'));
        r.status = i % 80 < 40 ? Cleanup::Status::pending : Cleanup::Status::deleted;
        // Rows come in blocks of forty: i from 0 to 39 is pending, and i from 40 to 79 is deleted
        // and repeats the paths A/0 to A/39. Batches, ids, subjects and categories repeat at other
        // distances, while the sha differs in each of the 12,000 rows.
        r.meta.path = QString("A/%1.eml").arg(i % 80 < 40 ? i : i - 40);
        r.meta.outlookID = QString::number(i % 700);
        r.meta.subject = QString("Subject %1").arg(i % 333);
        r.meta.categories = {QString("C%1").arg(i % 5)};
        r.sha = QString::number(i * 7919);
        r.bytes = i;
        rows.append(r);
    }
    ASSERT_TRUE(Cleanup::appendLedger(root, rows));
    // readLedger keeps each row in file order, including the many that share an id. Reducing them
    // to the last one per message is left to latest.
    EXPECT_EQ(Cleanup::readLedger(root), rows);
}

} // namespace
