// The pro side panels' rules: the selected export, the free-space charts and their picks, the
// label counts and the selected history line.
#include "ui/pro/ProPanelRules.h"

#include <gtest/gtest.h>

namespace {

// Fills in the root alone and leaves the other fields at their defaults, so the tests below can
// tell exports apart only by path.
ExportInfo exportAt(const QString& root) {
    ExportInfo e;
    e.root = root;
    return e;
}

// The path joins account, folder and received, so candidates that differ in any of the three here
// get different paths and count as separate messages.
Cleanup::Candidate candidate(const QString& account, const QString& folder, const QString& received,
                             qint64 bytes) {
    Cleanup::Candidate c;
    c.meta.account = account;
    c.meta.folder = folder;
    c.meta.received = received;
    c.meta.path = account + folder + received;
    c.bytes = bytes;
    return c;
}

// The number and name fields are fillers: the picks are decided by the key, which is the last
// field.
DonutSlice keyed(const QString& key) {
    return {0, "x", 1, 0, key};
}

// A control character divides account from folder in a key, which leaves the slash free to be part
// of a folder path such as Inbox/Projects.
const QChar sep(0x0002);

} // namespace

// One trailing slash makes no difference, but case does, and ".." is compared as written rather
// than resolved. An empty path matches nothing, not even another empty one, so having no export
// never counts as having the same export.
TEST(ProExport, SameExportByPath) {
    struct Case {
        QString a, b;
        bool same;
    } cases[] = {
        {"/x/Export", "/x/Export/", true},
        {"/x/Export/", "/x/Export", true},
        {"/x/Export/", "/x/Export/", true},
        {"/x/Export", "/x/export", false},
        {"", "", false},
        {"", "/", false},
        {"/x/a/../Export", "/x/Export", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProExport::same(c.a, c.b), c.same)
            << c.a.toStdString() << " " << c.b.toStdString();
}

// A stored path that is empty or no longer listed gives the first export; only an empty list gives
// no result.
TEST(ProExport, SelectedFallsBackToTheFirst) {
    const QList<ExportInfo> listed{exportAt("/e/One/"), exportAt("/e/Two/")};
    EXPECT_EQ(ProExport::selected(listed, "/e/Two")->root, "/e/Two/");
    EXPECT_EQ(ProExport::selected(listed, "")->root, "/e/One/");
    EXPECT_EQ(ProExport::selected(listed, "/e/Gone/")->root, "/e/One/");
    EXPECT_FALSE(ProExport::selected({}, "/e/One/"));
}

TEST(ProCleanup, FolderKeysSplitAtTheSeparator) {
    EXPECT_EQ(ProCleanup::folderKey("A", "Inbox/Projects"), QString("A") + sep + "Inbox/Projects");
    EXPECT_EQ(ProCleanup::folderOf(QString("A") + sep + "Inbox"),
              (CleanupModel::ProFolderSel{"A", "Inbox"}));
    EXPECT_EQ(ProCleanup::folderOf(QString("A") + sep), (CleanupModel::ProFolderSel{"A", ""}));
    // A key without a separator is read as an account with an empty folder, the same result as a
    // key that ends in the separator.
    EXPECT_EQ(ProCleanup::folderOf("A"), (CleanupModel::ProFolderSel{"A", ""}));
    // The folder ends at a second separator, so C is dropped and B alone is kept.
    EXPECT_EQ(ProCleanup::folderOf(QString("A") + sep + "B" + sep + "C"),
              (CleanupModel::ProFolderSel{"A", "B"}));
}

// Picking the slice already picked clears the pick, and picking another replaces it.
TEST(ProCleanup, PicksToggle) {
    const CleanupModel::ProFolderSel inbox{"A", "Inbox"};
    const DonutSlice inboxSlice = keyed(ProCleanup::folderKey("A", "Inbox"));
    EXPECT_EQ(ProCleanup::pickFolder(inboxSlice, std::nullopt), inbox);
    EXPECT_EQ(ProCleanup::pickFolder(inboxSlice, inbox), std::nullopt);
    const CleanupModel::ProFolderSel sent{"A", "Sent"};
    EXPECT_EQ(ProCleanup::pickFolder(inboxSlice, sent), inbox);
    // A slice without a key, such as this one that lumps the rest together, stands for no single
    // folder or year, so clicking it keeps the current pick.
    const DonutSlice other{5, "Other", 3, 0, std::nullopt};
    EXPECT_EQ(ProCleanup::pickFolder(other, sent), sent);

    EXPECT_EQ(ProCleanup::pickYear(keyed("2021"), std::nullopt), 2021);
    EXPECT_EQ(ProCleanup::pickYear(keyed("2021"), 2021), std::nullopt);
    // Year 0 is a real pick, the key yearItems gives to messages without a usable year. It must
    // stay distinct from nullopt, which means no pick.
    EXPECT_EQ(ProCleanup::pickYear(keyed("0"), 2021), 0);
    // A key that is not wholly a number leaves the pick at 2020 instead of clearing it or turning
    // it into 0.
    for (const QString bad : QStringList{"", "x", "20 21", "2021a", "+", " 2021", "--1"})
        EXPECT_EQ(ProCleanup::pickYear(keyed(bad), 2020), 2020) << bad.toStdString();
    EXPECT_EQ(ProCleanup::pickYear(keyed("+2021"), std::nullopt), 2021);
    EXPECT_EQ(ProCleanup::pickYear(other, 2020), 2020);
}

TEST(ProCleanup, FolderItemsNameAccountsOnlyWhenThereAreSeveral) {
    const auto label = [](const QString& acc) { return "<" + acc + ">"; };
    const QList<Cleanup::Candidate> one{candidate("A", "Inbox", "2021-01-01 10:00:00", 10),
                                        candidate("A", "Inbox", "2022-01-01 10:00:00", 5),
                                        candidate("A", "", "2022-01-01 10:00:00", 1)};
    const auto items = ProCleanup::folderItems(one, label, "(no folder)");
    ASSERT_EQ(items.size(), 2);
    // The two Inbox messages merge into one item of 10 + 5 = 15 bytes.
    EXPECT_EQ(items[0], (ProPalette::Keyed{"Inbox", 15.0, ProCleanup::folderKey("A", "Inbox")}));
    EXPECT_EQ(items[1], (ProPalette::Keyed{"(no folder)", 1.0, ProCleanup::folderKey("A", "")}));

    QList<Cleanup::Candidate> two = one;
    two.append(candidate("B", "Inbox", "2022-01-01 10:00:00", 7));
    const auto prefixed = ProCleanup::folderItems(two, label, "(no folder)");
    ASSERT_EQ(prefixed.size(), 3);
    EXPECT_EQ(std::get<0>(prefixed[0]), "<A> \u00B7 Inbox");
    // B's Inbox holds 7 bytes yet comes after A's 1-byte item without a folder, so callers can't
    // take the items to be sorted by size.
    EXPECT_EQ(std::get<0>(prefixed[2]), "<B> \u00B7 Inbox");
}

// The value is a number of messages, not bytes: the two of 2021 hold 20 bytes but give 2. The year
// 1800 and the unreadable date share the dash item under key 0.
TEST(ProCleanup, YearItemsCountMessagesWithADashForNoYear) {
    const auto items = ProCleanup::yearItems({candidate("A", "Inbox", "2021-01-01 10:00:00", 10),
                                              candidate("A", "Inbox", "2021-05-01 10:00:00", 10),
                                              candidate("A", "Inbox", "1800-01-01 10:00:00", 1),
                                              candidate("A", "Inbox", "garbage", 1)});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], (ProPalette::Keyed{"2021", 2.0, QString("2021")}));
    EXPECT_EQ(items[1], (ProPalette::Keyed{"\u2014", 2.0, QString("0")}));
}

TEST(ProLabels, CountsSumOverAccounts) {
    const QList<ManagedLabelGroup> groups{
        {"Work", {{"Clients", 3, "Work"}, {"Travel", 1, "Work"}}},
        {"Home", {{"Clients", 4, "Home"}}},
    };
    const QMap<QString, int> counts = ProLabels::labelCounts(groups);
    // Clients occurs in both accounts and adds up to 3 + 4 = 7 under one name.
    EXPECT_EQ(counts, (QMap<QString, int>{{"Clients", 7}, {"Travel", 1}}));
    EXPECT_TRUE(ProLabels::labelCounts({}).isEmpty());
}

TEST(ProHistoryLine, TheSelectedRowElseTheNewest) {
    HistRow newest;
    newest.ts = "2026-03-04 08:00";
    newest.kind = 5;
    newest.text = "Freed";
    HistRow older;
    older.ts = "2026-03-01 09:00";
    older.kind = 3;
    older.text = "Scanned";
    const QList<HistRow> rows{newest, older};
    EXPECT_EQ(ProHistoryLine::pick(rows, older.id())->ts, older.ts);
    EXPECT_EQ(ProHistoryLine::pick(rows, "")->ts, newest.ts);
    // An id that matches no row falls back to the newest row, just as an empty id does, so a stale
    // selection still shows a line.
    EXPECT_EQ(ProHistoryLine::pick(rows, "2020-01-01 00:00|3|Gone")->ts, newest.ts);
    EXPECT_FALSE(ProHistoryLine::pick({}, older.id()));
}
