// The labels in use as config.tsv holds them: the flat list, the list per account and the
// accounts of one label.
#include "tests/model/StatusFixture.h"

namespace {

// Builds a table row from the few fields the tests vary. A pending row gets an empty date and an
// applied one a fixed date, so flag and date agree.
ConfigRow row(const QString& kind, const QString& acc, const QString& value,
              const QString& folder = "Inbox", bool pending = false) {
    return {kind, "1", acc, folder, value, pending, 0, pending ? "" : "2024-01-01 10:00", true};
}

// Turns labels into text that can be compared and printed on a mismatch: account "Beta", name
// "Home" and 2 folders give "Beta/Home:2". An empty account drops the prefix, which gives
// "Home:2".
QStringList shown(const QList<ManagedLabel>& labels) {
    QStringList out;
    for (const ManagedLabel& l : labels)
        out << (l.acc.isEmpty() ? "" : l.acc + "/") + l.name + ":" + QString::number(l.folders);
    return out;
}

// Uses the overload above for the labels inside, so one string checks a group's account, the order
// of its labels and their counts.
QStringList shown(const QList<ManagedLabelGroup>& groups) {
    QStringList out;
    for (const ManagedLabelGroup& g : groups)
        out << g.acc + " [" + shown(g.labels).join(' ') + "]";
    return out;
}

using ManagedLabelsTest = StatusTest;

TEST_F(ManagedLabelsTest, TheFlatListCountsFoldersOverAllAccounts) {
    struct Case {
        const char* what;
        QList<ConfigRow> rows;
        QStringList labels;
    };
    // The two rows of the second case share account and folder and differ in kind, yet count as
    // two. The last two cases fix the order: letter case is ignored at first, so "work" sorts
    // between "Apple" and "Zoo", and "Project 2" precedes "Project 10", which plain text order
    // would reverse.
    const Case cases[] = {
        {"one label in two accounts", {row("D", "A", "Work"), row("D", "B", "Work")}, {"Work:2"}},
        {"two folders of one account", {row("D", "A", "Work"), row("Y", "A", "Work")}, {"Work:2"}},
        {"pending rows count too", {row("D", "A", "Work", "Inbox", true)}, {"Work:1"}},
        {"sent rows never count", {row("S", "A", "Work"), row("D", "B", "Home")}, {"Home:1"}},
        {"empty values never count", {row("D", "A", ""), row("F", "A", "")}, {}},
        {"case makes two labels",
         {row("D", "A", "work"), row("D", "A", "Zoo"), row("D", "A", "Apple"),
          row("D", "A", "Work")},
         {"Apple:1", "work:1", "Work:1", "Zoo:1"}},
        {"digits by value",
         {row("D", "A", "Project 10"), row("D", "A", "Project 2")},
         {"Project 2:1", "Project 10:1"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Config::write(c.rows));
        Model model;
        EXPECT_EQ(shown(model.automation()->managedLabels()), c.labels) << c.what;
    }
}

TEST_F(ManagedLabelsTest, GroupsFollowTheMonitoredAccountsThenTheTable) {
    // Monitored (applied) rows by rank, then folder path: Gamma's sent row, Beta's Inbox and
    // Other, Alpha's Projects. Zed only has a pending row; Gamma no label that counts.
    ASSERT_TRUE(Config::write(
        {row("D", "Zed", "Z1", "A", true), row("D", "Alpha", "Work", "Projects"),
         row("D", "Beta", "Home", "Inbox"), row("S", "Gamma", "Work", "Sent"),
         row("D", "Alpha", "Apple", "Zoo", true), row("D", "Beta", "Home", "Other")}));
    Model model;
    ASSERT_TRUE(refresh(model));
    // Zed stands first in the table but last here, and Alpha's pending Apple counts although an
    // applied row gives Alpha its place.
    EXPECT_EQ(shown(model.automation()->managedLabelGroups()),
              QStringList(
                  {"Beta [Beta/Home:2]", "Alpha [Alpha/Apple:1 Alpha/Work:1]", "Zed [Zed/Z1:1]"}));
    EXPECT_EQ(shown(model.automation()->managedLabels()),
              QStringList({"Apple:1", "Home:2", "Work:1", "Z1:1"}));
    // A label of the flat list has nothing before the bar, so its id differs from that of the same
    // label inside an account's group.
    EXPECT_EQ(model.automation()->managedLabels().value(1).id(), "|Home");
    EXPECT_EQ(model.automation()->managedLabelGroups().value(0).labels.value(0).id(), "Beta|Home");
}

// An account is named once however many rows it has, "Pe acest Mac" is shown translated, and a
// sent row adds no account. The label must match in case too.
TEST_F(ManagedLabelsTest, AccountsOfALabel) {
    ASSERT_TRUE(Config::write({row("D", "Work", "Both"), row("D", "Pe acest Mac", "Both"),
                               row("D", "Work", "Both"), row("D", "Pe acest Mac", "Local"),
                               row("S", "Sent", "Local")}));
    Model model;
    EXPECT_EQ(model.automation()->labelAccounts("Both"), "Work, On this Mac");
    EXPECT_EQ(model.automation()->labelAccounts("Local"), "On this Mac");
    EXPECT_EQ(model.automation()->labelAccounts("both"), "");
    EXPECT_EQ(model.automation()->labelAccounts("Nobody"), "");
}

TEST_F(ManagedLabelsTest, NoTableNoLabels) {
    Model model;
    EXPECT_TRUE(model.automation()->managedLabels().isEmpty());
    EXPECT_TRUE(model.automation()->managedLabelGroups().isEmpty());
    EXPECT_EQ(model.automation()->labelAccounts("Work"), "");
    // This table has rows but no label: one value is empty and the other belongs to a sent row.
    ASSERT_TRUE(Config::write({row("D", "A", ""), row("S", "A", "2024")}));
    ASSERT_TRUE(refresh(model));
    EXPECT_TRUE(model.automation()->managedLabels().isEmpty());
    EXPECT_TRUE(model.automation()->managedLabelGroups().isEmpty());
}

} // namespace
