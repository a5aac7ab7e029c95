/*
 * Pins the config table's text format: a row per line, fields separated by tabs, written by
 * Config::write and taken back by read or load. Reading is lenient about a bad line or field and
 * keeps the rest, but bytes that do not decode spoil the whole file. read gives an empty list for
 * such a file just as for a missing one; load keeps the two apart, returning nullopt for the
 * first.
 */
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QFile>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Here count comes before pending, the reverse of their order in ConfigRow and in the file, so
// swapping the two arguments by mistake would still compile.
ConfigRow row(QString kind, QString fid, qint64 count = 0, bool pending = false,
              QString applied = {}, bool enabled = true) {
    return {kind, fid, "acc", "Inbox/Work", "Work", pending, count, applied, enabled};
}

using ConfigTest = HomeTest;

TEST_F(ConfigTest, ReadsLinesLeniently) {
    // The first five fields are required, though they may be empty after the kind, and the kind is
    // case-sensitive. Later fields fall back to pending off, count 0, nothing applied and enabled
    // on. Flags match exactly: only "1" sets pending, so "yes" and "1 " leave it off, and only "0"
    // clears enabled, so "no" leaves it on. A count too large for 64 bits becomes 0 without losing
    // the row, and a tenth field is ignored.
    const struct {
        const char* line;
        std::optional<ConfigRow> expected;
    } cases[] = {
        {"D\t1\tacc\tInbox/Work\tWork", row("D", "1")},
        {"Y\t1\tacc\tInbox/Work\tWork\t1\t7\tdone\t0", row("Y", "1", 7, true, "done", false)},
        {"d\t1\tacc\tInbox/Work\tWork", std::nullopt},
        {"X\t1\tacc\tInbox/Work\tWork", std::nullopt},
        {"D\t1\tacc\tInbox/Work", std::nullopt},
        {"", std::nullopt},
        // A count is digits only: a sign makes it as unusable as any other bad number.
        {"F\t1\tacc\tInbox/Work\tWork\t0\t5", row("F", "1", 5)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t+5", row("F", "1", 0)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t-3", row("F", "1", 0)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t-0", row("F", "1", 0)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t9223372036854775807", row("F", "1", 9223372036854775807)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t12a", row("F", "1", 0)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t", row("F", "1", 0)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t 4", row("F", "1", 0)},
        {"F\t1\tacc\tInbox/Work\tWork\t0\t99999999999999999999", row("F", "1", 0)},
        {"S\t1\tacc\tInbox/Work\tWork\tyes", row("S", "1")},
        {"S\t1\tacc\tInbox/Work\tWork\t1 ", row("S", "1")},
        {"D\t1\tacc\tInbox/Work\tWork\t0\t0\t\t1", row("D", "1")},
        {"D\t1\tacc\tInbox/Work\tWork\t0\t0\t\t", row("D", "1")},
        {"D\t1\tacc\tInbox/Work\tWork\t0\t0\t\tno", row("D", "1")},
        {"D\t1\tacc\tInbox/Work\tWork\t0\t0\t\t0\textra", row("D", "1", 0, false, "", false)},
        {"D\t\t\t\t", ConfigRow{"D", "", "", "", "", false, 0, "", true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case sits between two good lines, which must still be read.
        writeFile(Paths::config(),
                  QByteArray("D\tfirst\ta\tp\tv\n") + c.line + "\nD\tlast\ta\tp\tv\n");
        const QList<ConfigRow> rows = Config::read();
        // Two rows mean that the case's line alone was dropped. This has to be an ASSERT, because
        // rows[1] is indexed below.
        ASSERT_EQ(rows.size(), c.expected ? 3 : 2);
        EXPECT_EQ(rows.first().fid, "first");
        EXPECT_EQ(rows.last().fid, "last");
        if (c.expected) {
            EXPECT_EQ(rows[1], *c.expected);
        }
    }
}

TEST_F(ConfigTest, CrlfFileReadsTheSameRows) {
    // The carriage return must be gone before the last field is compared: "0\r" is not "0", and
    // the row would read as enabled.
    writeFile(Paths::config(), "D\t1\ta\tp\tv\t1\t3\t\t0\r\nF\t2\ta\tq\tw\r\n");
    const QList<ConfigRow> rows = Config::read();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[1].value, "w");
}

TEST_F(ConfigTest, MissingOrUndecodableFileReadsEmpty) {
    EXPECT_TRUE(Config::read().isEmpty());
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(Paths::config()));
    // The byte 0xff cannot occur in UTF-8, so the file fails to decode.
    writeFile(Paths::config(), "D\t1\ta\tp\t\xff\n");
    EXPECT_TRUE(Config::read().isEmpty());
}

// A rewrite must tell a missing table (start from no rows) from one it could not read (keep it).
TEST_F(ConfigTest, LoadTellsAMissingTableFromAnUnreadableOne) {
    ASSERT_TRUE(Config::load().has_value());
    EXPECT_TRUE(Config::load()->isEmpty());

    // The good first row is not handed back on its own: a rewrite based on it would lose the line
    // that did not decode.
    writeFile(Paths::config(), "F\t1\ta\tp\tv\n\xff\n");
    EXPECT_FALSE(Config::load().has_value());

    QFile::remove(Paths::config());
    writeFile(Paths::config() + ".real", "F\t1\ta\tp\tv\n");
    // The table behind the link is perfectly readable, yet load refuses it because the path itself
    // is a link.
    ASSERT_TRUE(QFile::link(Paths::config() + ".real", Paths::config()));
    EXPECT_FALSE(Config::load().has_value());

    QFile::remove(Paths::config() + ".real"); // a dangling link is no missing table either
    EXPECT_FALSE(Config::load().has_value());
}

TEST_F(ConfigTest, WriteThenReadGivesTheSameRows) {
    const QList<ConfigRow> rows{
        {"D", "11", "Cont ș", "Inbox", "Muncă", true, 42, "", true},
        {"S", "12", "acc", "Sent Items", "2024,2025", false, 7, "2026-01-02 10:00", false},
        {"F", "13", "", "", "", false, 0, "", true},
        {"F", "13", "", "", "", false, 0, "", true}, // same key stays a separate row
    };
    Config::write(rows);
    EXPECT_EQ(Config::read(), rows);
    // Rows keep their order in the file, and the trailing fields are written out even where a
    // default would do.
    EXPECT_EQ(readFile(Paths::config()).split('\n').at(1),
              "S\t12\tacc\tSent Items\t2024,2025\t0\t7\t2026-01-02 10:00\t0");
    EXPECT_TRUE(readFile(Paths::config()).endsWith("\t1\n"));
}

TEST_F(ConfigTest, EmptyTableIsOneLineFeed) {
    // The single line feed reads back as a blank line, which yields no row.
    Config::write({});
    EXPECT_EQ(readFile(Paths::config()), "\n");
    EXPECT_TRUE(Config::read().isEmpty());
}

TEST_F(ConfigTest, BreaksInsideValuesCannotSplitARow) {
    // The round trip is lossy on purpose of the format: a tab, line feed, carriage return or
    // U+2028 inside a value comes back as one space, so "a\tb" returns as "a b" and the row stays
    // whole.
    Config::write({{"D", "1", "a\tb", "In\nbox", "La\rbel", false, 1, "x\u2028y", true}});
    const QList<ConfigRow> back = Config::read();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0], (ConfigRow{"D", "1", "a b", "In box", "La bel", false, 1, "x y", true}));
}

TEST(ConfigRowTest, KeyAndLine) {
    const ConfigRow r{"Y", "77", "me@x", "Inbox", "L", true, 3, "ap", false};
    // The key puts the account before the fid, while the line has them the other way round.
    EXPECT_EQ(r.key(), "Y|me@x|77");
    EXPECT_EQ(r.line(), "Y\t77\tme@x\tInbox\tL\t1\t3\tap\t0");
    ConfigRow other = r;
    // applied is not part of the key, but equality still has to notice it.
    other.applied = "changed";
    EXPECT_NE(r, other);
}

} // namespace
