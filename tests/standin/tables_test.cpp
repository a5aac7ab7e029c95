/*
 * Checks the text tables that keep a mailbox's ids and message facts, and the rules for Maildir
 * folder and file names. The tables are parsed from literal text, and some are written out and
 * parsed again, so reader and writer must agree. Damaged, cut or overlong rows are dropped one at
 * a time while the rows around them are still read. Nothing here touches the disk: each test works
 * on strings alone.
 */
#include "standin/MailboxTables.h"
#include "standin/Maildir.h"

#include <gtest/gtest.h>

TEST(MailboxTables, IdTableSkipsDamagedRowsAndNeverLowersNext) {
    // One folder row and one message row are sound. The others fail on an id that is not a number,
    // a folder id of 0, a negative id and a missing name.
    const QByteArray text = "next\t5\n"
                            "F\t3\twork\t.Projects\n"
                            "F\tx\twork\t.Bad\n"
                            "M\t9\t3\t1.M1.host\n"
                            "M\t10\t0\t2.M2.host\n"
                            "M\t-4\t3\t3.M3.host\n"
                            "M\t11\t3\n";
    const MailboxTables::Ids ids = MailboxTables::parseIds(text);
    ASSERT_EQ(ids.folders.size(), 1);
    EXPECT_EQ(ids.folders[0].dirName, ".Projects");
    ASSERT_EQ(ids.messages.size(), 1);
    EXPECT_EQ(ids.messages[0].base, "1.M1.host");
    // "next" said 5 but id 9 was handed out already.
    EXPECT_EQ(ids.next, 10);
    EXPECT_EQ(MailboxTables::parseIds(MailboxTables::serialize(ids)).next, 10);
}

TEST(MailboxTables, FactsRoundTripWithCleanedCategories) {
    QHash<qint64, MailboxTables::Facts> facts;
    // A tab separates fields, so one inside a category would split it in two when read back. It is
    // written as a space.
    facts.insert(7, {1700000000, 2, "12", {"Clients\t2024", "Family"}});
    facts.insert(3, {1600000000, 0, "", {}});
    const QByteArray text = MailboxTables::serialize(facts);
    // Rows are written in order of id, although the hash has no order of its own. A message
    // without categories ends after the empty origin field.
    EXPECT_TRUE(text.startsWith("3\t1600000000\t0\t\n7\t"));
    const auto back = MailboxTables::parseFacts(text + "bad\t1\t2\t3\n8\t1\n");
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[7].categories, (QStringList{"Clients 2024", "Family"}));
    EXPECT_EQ(back[7].origin, "12");
    EXPECT_EQ(back[7].flagStatus, 2);
    EXPECT_EQ(back[3].received, 1600000000);
}

TEST(MailboxTables, LaterRowsReplaceEarlierOnesAndACutLastLineIsNotRead) {
    // The last row has no line break, so "Cu" may be half a name; reading it would replace the
    // complete row before it. Three rows are counted for two messages, because message 7 appears
    // twice.
    const MailboxTables::FactsTable table = MailboxTables::readFacts(
        "7\t100\t0\t\tOld\n8\t100\t1\t\n7\t100\t0\t\tOld\tNew\n7\t100\t0\t\tCu");
    EXPECT_TRUE(table.cut);
    EXPECT_EQ(table.rows, 3);
    ASSERT_EQ(table.facts.size(), 2);
    EXPECT_EQ(table.facts[7].categories, (QStringList{"Old", "New"}));
    EXPECT_FALSE(MailboxTables::readFacts("7\t100\t0\t\n").cut);
    EXPECT_FALSE(MailboxTables::readFacts("").cut);
    EXPECT_EQ(MailboxTables::factsRow(9, {5, 1, "3", {"A\tB"}}), "9\t5\t1\t3\tA B\n");
}

TEST(Maildir, FolderPathsAndFileNames) {
    // The root directory is the Inbox, and a dot separates levels. Names with an empty level, or
    // without the leading dot, give no path. ".Inbox" alone is refused too, since it would give
    // the same path as the root.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {"Inbox"}},
        {".Sent Items", {"Sent Items"}},
        {".Inbox.Reports", {"Inbox", "Reports"}},
        {".Projects.Renovation.Quotes", {"Projects", "Renovation", "Quotes"}},
        {".Inbox", {}},
        {"..", {}},
        {".A..B", {}},
        {".A.", {}},
        {"cur", {}},
    };
    for (const auto& [dir, path] : cases)
        EXPECT_EQ(Maildir::folderPath(dir), path) << dir;

    EXPECT_EQ(Maildir::split("1.M1.host:2,FS").base, "1.M1.host");
    EXPECT_EQ(Maildir::split("1.M1.host:2,FS").flags, "FS");
    EXPECT_EQ(Maildir::split("1.M1.host").flags, "");
    // Flags are written in alphabetical order whatever order they come in.
    EXPECT_EQ(Maildir::join("b", "SF"), "b:2,FS");
    EXPECT_EQ(Maildir::withFlag("FS", u'S', false), "F");
    EXPECT_EQ(Maildir::withFlag("T", u'S', true), "ST");
    EXPECT_TRUE(Maildir::hasFlag(u"1.M1.host:2,FS", u'S'));
    EXPECT_FALSE(Maildir::hasFlag(u"1.M1.host:2,F", u'S'));
    EXPECT_FALSE(Maildir::hasFlag(u"1.MS.host", u'S')); // no info part: no flags
}

TEST(MailboxTables, RowsWithAnOverlongFieldAreSkipped) {
    // 4096 bytes is the longest field accepted, and one byte more drops the row.
    const QByteArray huge(4097, 'x');
    const QByteArray fits(4096, 'x');
    const struct {
        QByteArray facts;
        int kept;
    } cases[] = {
        {"7\t100\t0\t\tWork\n", 1},
        {"7\t100\t0\t\t" + fits + "\n", 1},
        {"7\t100\t0\t\t" + huge + "\n", 0},
        {"7\t100\t0\t\tWork\t" + huge + "\n8\t100\t0\t\tHome\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailboxTables::parseFacts(c.facts).size(), c.kept) << c.facts.size();
    const MailboxTables::Ids ids =
        MailboxTables::parseIds("M\t9\t3\t" + huge + "\nM\t10\t3\t2.M2.host\n");
    ASSERT_EQ(ids.messages.size(), 1);
    EXPECT_EQ(ids.messages[0].id, 10);
}
