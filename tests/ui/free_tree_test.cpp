// The free-up summary's folder tree of one account: paths split into levels that count every
// folder below them, largest first, top level open and deeper levels closed until toggled.
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/FreeTree.h"

#include <gtest/gtest.h>

namespace {

using TreeFolder = CleanupModel::FreeFolder;

CleanupModel::FreeGroup treeGroup(const QString& acc, const QList<TreeFolder>& folders) {
    return {acc, folders};
}

// A row treeWritten as "indent name n/bytes" with "+" for closed and "-" for open subfolders.
QStringList treeWritten(const QList<FreeTree::TreeRow>& rows) {
    // A row without subfolders gets two blanks where the others have their sign, so names line up.
    // The leaf 2022 at depth 2 thus starts with 4 + 2 = 6 blanks.
    QStringList out;
    for (const FreeTree::TreeRow& r : rows)
        out << QString(r.depth * 2, u' ') + (r.hasKids ? (r.open ? "- " : "+ ") : "  ") + r.name +
                   QStringLiteral(" %1/%2").arg(r.n).arg(r.bytes);
    return out;
}

// Inbox/Projects has no entry of its own, so its row must come from the paths below it: 3 + 4 = 7
// messages and 30 + 50 = 80 bytes. Inbox adds its own 2/10 and shows 9/90.
const QList<TreeFolder> kTreeProjects{{"Inbox", "Inbox", 2, 10},
                                      {"Inbox/Projects/2021", "Inbox/Projects/2021", 3, 30},
                                      {"Inbox/Projects/2022", "Inbox/Projects/2022", 4, 50}};

struct TreeCase {
    const char* what;
    QList<TreeFolder> folders;
    // A flip is relative to the starting state: it closes a top level row, which starts open, and
    // opens a deeper one, which starts closed.
    QStringList toggledPaths; // rows flipped by the user
    QStringList rows;
};

class Tree : public ::testing::TestWithParam<TreeCase> {};

// The row ids are built with the same account name as the group. With another name the flips would
// match no row and the tree would show its starting state.
TEST_P(Tree, ShowsTheRowsOfTheOpenBranches) {
    const TreeCase& c = GetParam();
    QSet<QString> toggled;
    for (const QString& path : c.toggledPaths)
        toggled.insert(FreeTree::rowId("Work", path));
    EXPECT_EQ(treeWritten(FreeTree::treeRows(treeGroup("Work", c.folders), toggled)), c.rows)
        << c.what;
}

// The order is by bytes, then by code point, so Z comes before a when both hold 5 bytes. Folders
// that end up with the same path are summed: Sent Mail gets 3 + 1 messages and 300 + 100 bytes. An
// empty path takes its name from the entry's second field.
INSTANTIATE_TEST_SUITE_P(
    Table, Tree,
    ::testing::Values(
        TreeCase{"every level counts the folders below it; deeper levels start closed",
                 kTreeProjects,
                 {},
                 {"- Inbox 9/90", "  + Projects 7/80"}},
        TreeCase{"opened, the larger year comes first",
                 kTreeProjects,
                 {"Inbox/Projects"},
                 {"- Inbox 9/90", "  - Projects 7/80", "      2022 4/50", "      2021 3/30"}},
        TreeCase{"a closed top level shows only its own row",
                 kTreeProjects,
                 {"Inbox"},
                 {"+ Inbox 9/90"}},
        TreeCase{"equal sizes in code-point order",
                 {{"b", "b", 1, 5}, {"a", "a", 1, 5}, {"Z", "Z", 1, 5}, {"c", "c", 1, 6}},
                 {},
                 {"  c 1/6", "  Z 1/5", "  a 1/5", "  b 1/5"}},
        TreeCase{"the Gmail prefix is dropped and both spellings add up in one row",
                 {{"[Gmail]/Sent Mail", "[Gmail]/Sent Mail", 3, 300},
                  {"Sent Mail", "Sent Mail", 1, 100},
                  {"[Google Mail]/Drafts", "[Google Mail]/Drafts", 1, 1}},
                 {},
                 {"  Sent Mail 4/400", "  Drafts 1/1"}},
        TreeCase{"doubled and trailing slashes make no empty levels",
                 {{"A//B/", "A//B/", 2, 20}},
                 {},
                 {"- A 2/20", "    B 2/20"}},
        TreeCase{"messages without a folder are one row",
                 {{"", "(no folder)", 5, 50}},
                 {},
                 {"  (no folder) 5/50"}},
        TreeCase{"a path of slashes only is its own name", {{"/", "/", 1, 1}}, {}, {"  / 1/1"}}));

// The set holds Home's Inbox alone. Work's Inbox keeps its open start although the path is the
// same, and Home's is flipped to closed.
TEST(TreeRows, IdsNameTheAccountSoTheSamePathOpensApartInTwoAccounts) {
    const QSet<QString> toggled{FreeTree::rowId("Home", "Inbox")};
    const QList<FreeTree::TreeRow> work =
        FreeTree::treeRows(treeGroup("Work", kTreeProjects), toggled);
    const QList<FreeTree::TreeRow> home =
        FreeTree::treeRows(treeGroup("Home", kTreeProjects), toggled);
    ASSERT_FALSE(work.isEmpty());
    ASSERT_FALSE(home.isEmpty());
    // The control character between account and path keeps the two parts apart. Simply joined,
    // account "a" with path "bc" would equal account "ab" with path "c". Changing the separator
    // changes every id.
    EXPECT_EQ(work[0].id, QStringLiteral("Work") + QChar(0x0001) + "Inbox");
    EXPECT_TRUE(work[0].open);
    EXPECT_FALSE(home[0].open);
    // Closing the top row hides Projects as well, so one row is left of the tree.
    EXPECT_EQ(home.size(), 1);
}

} // namespace
