// scan.tsv turned into the lists the screens show: the order of folder rows, the records of
// each row kind, the sent-folder totals and the order of the export list.
#include "model/ScanFile.h"

#include "tests/support/TestHome.h"

#include <limits>

namespace {

using Rows = ScanFile::Rows;

// The default rank is a null string, which leaves the row at six fields; a given rank becomes the
// seventh. Passing "" would still append a field, because an empty QString is not null.
QStringList F(const QString& acc, const QString& id, const QString& path, const QString& rank = {},
              const QString& cat = {}, const QString& count = "1") {
    QStringList row{"F", acc, id, path, cat, count};
    if (!rank.isNull()) row.append(rank);
    return row;
}

// Folder rows appear as their path and other rows as their kind letter, so one list shows both
// where the non-folder rows went and how the folders were sorted.
QStringList paths(const Rows& rows) {
    QStringList out;
    for (const QStringList& r : rows)
        out.append(r[0] == "F" ? r[3] : r[0]);
    return out;
}

TEST(ScanFile, ReadsLinesAtEveryBreak) {
    const QString path = testing_support::baseDir() + "/scan.tsv";
    // CR and LF each end a line here. "\r\n\n" is therefore three breaks and yields two rows
    // holding one empty field, which makes four rows in total. The last line counts even without a
    // break after it.
    testing_support::writeFile(path, "A\tWork\timap\r\n\nT\tWork\t1");
    const Rows rows = ScanFile::read(path);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringList({"A", "Work", "imap"}));
    EXPECT_EQ(rows[1], QStringList{""});
    EXPECT_EQ(rows[3].size(), 3);
    EXPECT_TRUE(ScanFile::read(path + ".missing").isEmpty());
}

TEST(ScanFile, FolderRowsSortAfterTheOthers) {
    struct Case {
        const char* what;
        Rows rows;
        QStringList order;
    };
    // In the second case the leading "A" is the account row. It names Later first, so Later's
    // folder precedes both of First's; the other way round the list would end in "B", "A". In the
    // fifth case empty path parts are ignored, so "/Top//a2" is compared as Top, a2 and lands
    // between Top/A and Top/b.
    const Case cases[] = {
        {"rank before path",
         {F("W", "1", "Zeta", "9"), F("W", "2", "Alpha", "1"), {"A", "W", "imap"}},
         {"A", "Alpha", "Zeta"}},
        {"accounts in order of first appearance",
         {{"A", "Later", "imap"}, F("First", "1", "A"), F("Later", "2", "A"), F("First", "3", "B")},
         {"A", "A", "A", "B"}},
        {"numbers by value, case ignored",
         {F("W", "1", "Box 10"), F("W", "2", "box 9"), F("W", "3", "Box 9b")},
         {"box 9", "Box 9b", "Box 10"}},
        {"a folder before its subfolders, prefixes first",
         {F("W", "1", "Work/Sub"), F("W", "2", "Work"), F("W", "3", "Workshop"), F("W", "4", "")},
         {"", "Work", "Work/Sub", "Workshop"}},
        {"the second part decides",
         {F("W", "1", "Top/b"), F("W", "2", "Top/A"), F("W", "3", "/Top//a2")},
         {"Top/A", "/Top//a2", "Top/b"}},
        {"diacritics sort with their letter",
         {F("W", "1", "Zebra"), F("W", "2", "Ărhivă"), F("W", "3", "Arhive")},
         {"Ărhivă", "Arhive", "Zebra"}},
        {"equal paths keep the file order; a rank that does not read is 9",
         {F("W", "1", "Same", "x"), F("W", "2", "Same"), F("W", "3", "Other", "8")},
         {"Other", "Same", "Same"}},
        {"short F rows stay with the others",
         {F("W", "1", "B"), {"F", "W", "2", "Z", ""}},
         {"Z", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths(ScanFile::ordered(c.rows)), c.order) << c.what;
    // Both rows print as "Same" in the table above, so only the ids can prove that the sort is
    // stable: the unreadable rank "x" and the absent one both count as 9, and id 1 stays ahead.
    const Rows equal{F("W", "1", "Same", "x"), F("W", "2", "Same")};
    EXPECT_EQ(ScanFile::ordered(equal)[0][2], "1");
}

TEST(ScanFile, RecordsOfEachRowKind) {
    // A sent row of the configuration covers several years in one comma-separated field, so the
    // single row for 7 marks both S7-2021 and S7-2022 as configured.
    const QList<ConfigRow> cfg{
        {"S", "7", "W", "Sent", "2021,2022", false, 0, "applied-s", true},
        {"F", "1", "W", "Inbox", "Mail", false, 0, "applied-f", true},
        {"S", "8", "W", "Sent", "2021, 2022", false, 0, "x", true},
    };
    const Rows rows = ScanFile::ordered({
        {"A", "W", "exchange"},
        {"A", "W", "imap"}, // a later row replaces the type
        {"S", "W", "7", "Sent", "2021", "4"},
        {"S", "W", "7", "Sent", "2022", "5"},
        {"S", "W", "7", "Sent", "20x", "5"}, // year does not read
        {"U", "W", "7", "Sent", "7"},
        {"U", "W", "7", "Sent", "x"},
        {"S", "W", "8", "Sent Items", "2022", "1"},
        {"S", "W", "8", "Sent Items", "2021", "1"},
        {"S", "W", "8", "Sent Items", "2020", "1", "extra"},
        {"Q", "W", "9", "?", "?", "?"},
        F("W", "1", "Inbox", "1", "Mail", "12"),
        F("W", "2", "Inbox/Work", "9", "", "3"),
        F("W", "3", "Drafts", "3"),
        F("W", "4", "Trash/Old", "9"),
        F("W", "5", "Archive", {}, "", "2"),
        F("W", "6", "Bad", "9", "", "many"),
    });
    // The third argument maps a folder id to the time of its export, which reappears on F1 below.
    // The last is the word used in titles of sent folders: it is put before a differing name, as
    // in "Sent · Sent Items", and not repeated when the folder is itself called Sent.
    const ScanFile::Loaded loaded = ScanFile::load(rows, cfg, {{"1", "2025-01-02 10:00"}}, "Sent");
    EXPECT_EQ(loaded.accountTypes, (QMap<QString, QString>{{"W", "imap"}}));

    // Five of the six "S" rows survive, in file order: "20x" is dropped, and the surplus field on
    // the 2020 row does no harm.
    ASSERT_EQ(loaded.sentItems.size(), 5);
    EXPECT_EQ(loaded.sentItems[0].id, "S7-2021");
    EXPECT_TRUE(loaded.sentItems[0].configured);
    // What is already configured starts unselected and what is new starts selected, as items 0 and
    // 2 show.
    EXPECT_FALSE(loaded.sentItems[0].selected);
    EXPECT_EQ(loaded.sentItems[0].applied, "applied-s");
    EXPECT_TRUE(loaded.sentItems[1].configured);
    EXPECT_FALSE(loaded.sentItems[2].configured); // "2022" is not " 2022"
    EXPECT_TRUE(loaded.sentItems[3].configured);  // "2021" is the first year of the row
    EXPECT_TRUE(loaded.sentItems[2].selected);
    EXPECT_EQ(loaded.sentItems[2].applied, "");

    ASSERT_EQ(loaded.undatedSent.size(), 1);
    EXPECT_EQ(loaded.undatedSent[0], (UndatedSent{"7", "W", "Sent", 7}));

    QStringList folders;
    for (const FolderItem& f : loaded.folderItems)
        folders << f.id + ":" + f.path + ":" + f.group + ":" + QString::number(f.rank) + ":" +
                       QString::number(f.count) + ":" + (f.configured ? "c" : "-") + ":" +
                       f.applied + ":" + f.exported;
    // Drafts and Trash/Old are left out, and Bad goes because its count is no number. Archive has
    // no rank and gets 9, the same as Inbox/Work, so the path decides between them. The group is
    // the parent's name, empty for a top-level folder.
    EXPECT_EQ(folders, QStringList({"F1:Inbox::1:12:c:applied-f:2025-01-02 10:00",
                                    "F5:Archive::9:2:-::", "F2:Inbox/Work:Inbox:9:3:-::"}));

    // Sent folders first in each account (the last one seen leads), then by rank.
    QStringList exports;
    for (const ExportItem& e : loaded.exportItems)
        exports << e.id + ":" + e.title + ":" + QString::number(e.count) + ":" + e.rel;
    // A sent folder's count adds its dated and undated messages: 4 + 5 + 7 = 16 for XS7. The 5 of
    // the unreadable year is not in it.
    EXPECT_EQ(exports, QStringList({"XF1:Inbox:12:W/Inbox", "XS8:Sent · Sent Items:3:W/Sent Items",
                                    "XS7:Sent:16:W/Sent", "XF5:Archive:2:W/Archive",
                                    "XF2:Inbox/Work:3:W/Inbox/Work"}));
}

// Counts are digits without a sign; a signed one makes its row unusable, as any other bad
// number does. A sent folder's total stays at the 64-bit limit.
TEST(ScanFile, SignedCountsAreUnusableAndTotalsSaturate) {
    const QString path = testing_support::baseDir() + "/scan.tsv";
    // Folder 7 has nothing but signed counts and must vanish entirely, not appear with a total of
    // 0. Folder 8 has two years at the 64-bit maximum plus one undated message, so a plain
    // addition would overflow at the second year.
    testing_support::writeFile(path, "S\tW\t7\tSent\t2021\t-500\n"
                                     "S\tW\t7\tSent\t2022\t+5\n"
                                     "U\tW\t7\tSent\t-3\n"
                                     "F\tW\t1\tInbox\t\t-7\t1\n"
                                     "F\tW\t2\tWork\t\t+7\n"
                                     "F\tW\t3\tHome\t\t7\n"
                                     "S\tW\t8\tOut\t2021\t9223372036854775807\n"
                                     "S\tW\t8\tOut\t2022\t9223372036854775807\n"
                                     "U\tW\t8\tOut\t1\n");
    const ScanFile::Loaded loaded =
        ScanFile::load(ScanFile::ordered(ScanFile::read(path)), {}, {}, "Sent");
    ASSERT_EQ(loaded.sentItems.size(), 2);
    EXPECT_EQ(loaded.sentItems[0].fid, "8");
    EXPECT_EQ(loaded.sentItems[1].count, std::numeric_limits<qint64>::max());
    ASSERT_EQ(loaded.undatedSent.size(), 1);
    EXPECT_EQ(loaded.undatedSent[0].id, "8");
    ASSERT_EQ(loaded.folderItems.size(), 1);
    EXPECT_EQ(loaded.folderItems[0].fid, "3");
    QStringList exports;
    for (const ExportItem& e : loaded.exportItems)
        exports << e.id + ":" + QString::number(e.count);
    EXPECT_EQ(exports, QStringList({"XS8:9223372036854775807", "XF3:7"}));
}

TEST(ScanFile, ExportListKeepsAccountsTogether) {
    const Rows rows = ScanFile::ordered({
        F("B", "1", "Projects"),
        F("A", "2", "Inbox", "1"),
        {"S", "A", "3", "SENT", "2024", "2"},
        F("B", "4", "Inbox", "1"),
    });
    QStringList ids;
    for (const ExportItem& e : ScanFile::load(rows, {}, {}, "Sent").exportItems)
        ids << e.id + (e.kind == "sent" ? "=" + e.title : "");
    // B comes first in the file, yet A leads: ordered() moves A's "S" row ahead of the folder
    // rows. Within A, the Inbox with rank 1 precedes the sent folder. "SENT" matches the word
    // "Sent" whatever the case, and the title keeps the folder's own spelling.
    EXPECT_EQ(ids, QStringList({"XF2", "XS3=SENT", "XF4", "XF1"}));
}

} // namespace
