// The label plan: folders from scan rows, fixed labels from the configuration, defaults,
// inheritance, choices, labeling by year, counts, new labels, the rows it writes, and the guard
// against parent links that loop.
#include "model/HiddenFolders.h"
#include "model/LabelPlan.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <limits>

namespace {

using Rows = LabelPlan::Rows;

// The fields go in scan order: kind, account, id, parent id, name, own message count, rank. A
// parent of "0" makes a top folder. The parameters run in another order than the row, since tests
// vary the names and counts more than the account.
QStringList T(const QString& id, const QString& parent, const QString& name, qint64 own = 1,
              int rank = 9, const QString& acc = "Work") {
    return {"T", acc, id, parent, name, QString::number(own), QString::number(rank)};
}

// The value is the third parameter but the fifth field. The fixed "path" and 0 are the row's label
// and count, so a row passed on untouched can be told from one the plan wrote itself.
ConfigRow cfg(const QString& kind, const QString& fid, const QString& value, bool pending = false,
              const QString& acc = "Work") {
    return {kind, fid, acc, "path", value, pending, 0, "2024-01-01 10:00", true};
}

// Inbox(1) with Clients(2) with Acme(3); Projects(4) with Old(5); Sent(6).
Rows tree() {
    // The counts are chosen so sums can be traced: Inbox with all below it holds 10 + 5 + 7 = 22,
    // Projects 2 + 3 = 5, Sent 4. Inbox has rank 1 and Sent rank 2; the others keep the default 9.
    return {T("1", "0", "Inbox", 10, 1), T("2", "1", "Clients", 5), T("3", "2", "Acme", 7),
            T("4", "0", "Projects", 2),  T("5", "4", "Old", 3),     T("6", "0", "Sent", 4, 2)};
}

TEST(LabelPlan, FolderRowsNeedSevenFieldsAndNumbersThatRead) {
    const Rows rows{T("1", "0", "A"),
                    {"T", "Work", "2", "0", "B", "1"},         // six fields
                    {"T", "Work", "3", "0", "C", "x", "9"},    // count does not read
                    {"T", "Work", "4", "0", "D", "1", "nine"}, // rank does not read
                    {"T", "Work", "5", "1", "E", "12", "-1"},  // a rank may have a sign
                    {"T", "Work", "7", "1", "G", "+12", "1"},  // a count may not
                    {"T", "Work", "8", "1", "H", "-12", "1"},
                    {"F", "Work", "6", "A", "", "3", "9"}}; // not a folder of the tree
    // A bad row is dropped by itself and the reading goes on, so the row with id 5, which follows
    // three bad ones, becomes nodes[1].
    const QList<LNode> nodes = LabelPlan::nodesFrom(rows);
    ASSERT_EQ(nodes.size(), 2);
    // The parent "0" is read as no parent at all, not as an id to look up.
    EXPECT_FALSE(nodes[0].parent);
    EXPECT_EQ(nodes[1].own, 12);
    EXPECT_EQ(nodes[1].rank, -1);
    EXPECT_EQ(nodes[1].parent, "1");
}

TEST(LabelPlan, DepthsDescendantsDefaultsAndInheritance) {
    Rows rows = tree();
    rows.append(T("7", "404", "Orphan")); // its parent is not in the plan
    const LabelPlan plan = LabelPlan::build(rows, {});
    // Depth counts from 0 at the top: Inbox 0, Clients 1, Acme 2. The descendants are counted at
    // every level, so Inbox has 2 although only Clients hangs directly under it.
    EXPECT_EQ(plan.node("3")->depth, 2);
    EXPECT_EQ(plan.node("1")->desc, 2);
    EXPECT_EQ(plan.node("7")->depth, 0);
    struct Case {
        const char* id;
        std::optional<QString> effective;
        PillState state;
    };
    // A top folder starts with its own name as an explicit choice, and the folders below inherit
    // it. The orphan sits at depth 0 too but gets no such default, because its row does name a
    // parent.
    const Case cases[] = {{"1", "Inbox", PillState::explicitChoice},
                          {"3", "Inbox", PillState::inherited},
                          {"5", "Projects", PillState::inherited},
                          {"7", std::nullopt, PillState::none},
                          {"404", std::nullopt, PillState::none}};
    for (const Case& c : cases) {
        EXPECT_EQ(plan.effective(c.id), c.effective) << c.id;
        EXPECT_EQ(plan.state(c.id), c.state) << c.id;
    }
    // The walk goes up from Acme to Inbox and gives the id of that top folder, while pathNames
    // turns the same walk round to list the names from the top down.
    EXPECT_EQ(plan.mainFolder("3"), "1");
    EXPECT_EQ(plan.pathNames("3"), QStringList({"Inbox", "Clients", "Acme"}));
    EXPECT_TRUE(plan.pathNames("404").isEmpty());
}

TEST(LabelPlan, FixedLabelsComeFromTheConfiguration) {
    const QList<ConfigRow> config{cfg("D", "4", "Work"),          // a top folder: no default
                                  cfg("D", "5", "Pending", true), // pending rows do not count
                                  cfg("F", "1", "Mail"),          // the folder and below
                                  cfg("D", "2", "Own"),           // later row, but F came first
                                  cfg("S", "6", "2024"),          // other kinds are ignored
                                  cfg("D", "99", "Gone"),         // not a folder of the scan
                                  cfg("Y", "6", "")};             // empty value
    const LabelPlan plan = LabelPlan::build(tree(), config);
    EXPECT_EQ(plan.node("4")->fixed, "Work");
    // The fixed label takes the place of the default, so no entry for the folder's own name is
    // left that could compete with it.
    EXPECT_FALSE(plan.explicitLabels.contains("4"));
    // The pending row for Old is skipped, so Old has no fixed label of its own. It inherits "Work"
    // from Projects, and its state is inherited rather than fixed, which means it can still be
    // given another label.
    EXPECT_EQ(plan.effective("5"), "Work");
    EXPECT_EQ(plan.state("5"), PillState::inherited);
    EXPECT_EQ(plan.node("1")->fixed, "Mail");
    EXPECT_EQ(plan.node("2")->fixed, "Own"); // its own row replaces the inherited F value
    // Acme gets its label from the F row on Inbox two levels up, not from the D row on Clients: a
    // D row covers its own folder and does not reach below it.
    EXPECT_EQ(plan.node("3")->fixed, "Mail");
    EXPECT_EQ(plan.state("3"), PillState::fixed);
    // The S row and the Y row with an empty value leave Sent without a fixed label, so its default
    // name stands.
    EXPECT_FALSE(plan.node("6")->fixed);
    EXPECT_EQ(plan.effective("6"), "Sent");

    // Nested F rows: the subfolder's own row wins for it; its children follow the first row.
    const LabelPlan nested =
        LabelPlan::build(tree(), {cfg("F", "2", "Inner"), cfg("F", "1", "Outer")});
    EXPECT_EQ(nested.node("2")->fixed, "Inner");
    EXPECT_EQ(nested.node("3")->fixed, "Inner");
    const LabelPlan reversed =
        LabelPlan::build(tree(), {cfg("F", "1", "Outer"), cfg("F", "2", "Inner")});
    // Acme keeps "Outer" because that row reached it first; the later row changes Clients alone.
    // The order of rows in the configuration therefore matters for the children.
    EXPECT_EQ(reversed.node("2")->fixed, "Inner");
    EXPECT_EQ(reversed.node("3")->fixed, "Outer");
}

TEST(LabelPlan, ChoosingLabels) {
    struct Case {
        const char* what;
        QList<std::pair<QString, QString>> choices;
        const char* id;
        std::optional<QString> effective;
        PillState state;
        // Tells whether explicitLabels holds an entry for the folder. The effective label alone
        // would not show it: "Inbox" can be stored on a folder or inherited, and only the
        // inherited one follows a later change of the parent.
        bool hasEntry;
    };
    // Choices run in the listed order and are trimmed before use. One that equals what the folder
    // would inherit leaves no entry: after "1" is emptied, an empty choice for "2" says nothing
    // new and is not stored.
    const Case cases[] = {
        {"own choice", {{"2", "  Clients\t"}}, "2", "Clients", PillState::explicitChoice, true},
        {"same as the parent inherits again",
         {{"2", "Inbox"}},
         "2",
         "Inbox",
         PillState::inherited,
         false},
        {"empty for a top folder", {{"1", ""}}, "3", std::nullopt, PillState::none, false},
        {"empty top folder, then empty subfolder",
         {{"1", ""}, {"2", ""}},
         "2",
         std::nullopt,
         PillState::none,
         false},
        {"a choice inside a folder without label",
         {{"1", ""}, {"2", "X"}},
         "3",
         "X",
         PillState::inherited,
         false},
        {"fixed folders ignore choices", {{"4", "Nope"}}, "4", "Fix", PillState::fixed, false},
        {"unknown ids change nothing",
         {{"404", "Nope"}},
         "404",
         std::nullopt,
         PillState::none,
         false},
    };
    for (const Case& c : cases) {
        // Each case needs a plan of its own, because choose changes the plan and the choices of
        // one case would show in the next.
        LabelPlan plan = LabelPlan::build(tree(), {cfg("D", "4", "Fix")});
        for (const auto& [id, label] : c.choices)
            plan.choose(id, label);
        EXPECT_EQ(plan.effective(c.id), c.effective) << c.what;
        EXPECT_EQ(plan.state(c.id), c.state) << c.what;
        if (QString(c.id) != "1")
            EXPECT_EQ(plan.explicitLabels.contains(c.id), c.hasEntry) << c.what;
    }
}

TEST(LabelPlan, StandardAndOfferedChoices) {
    LabelPlan plan = LabelPlan::build(tree(), {});
    using O = LabelOption;
    // The standard choices grow with depth: a top folder has its own name, a folder below it adds
    // its name, and from the third level on the direct parent comes in between.
    EXPECT_EQ(plan.canon("1"), QList<O>({{"Inbox", "main"}}));
    EXPECT_EQ(plan.canon("2"), QList<O>({{"Inbox", "main"}, {"Clients", "name"}}));
    EXPECT_EQ(plan.canon("3"),
              QList<O>({{"Inbox", "main"}, {"Clients", "parent"}, {"Acme", "name"}}));
    EXPECT_TRUE(plan.canon("404").isEmpty());
    plan.choose("3", "Special");
    // A chosen label that is not among the standard ones is put after them as "added", and the
    // empty label that means no label closes the list.
    EXPECT_EQ(plan.options("3"), QList<O>({{"Inbox", "main"},
                                           {"Clients", "parent"},
                                           {"Acme", "name"},
                                           {"Special", "added"},
                                           {"", "none"}}));
    // The label added for Acme is not offered for its parent. The current label of Clients is
    // "Inbox", which is a standard choice already and so is not listed twice.
    EXPECT_EQ(plan.options("2"), QList<O>({{"Inbox", "main"}, {"Clients", "name"}, {"", "none"}}));
}

TEST(LabelPlan, LabelingByYear) {
    Rows rows = tree();
    // The years come in mixed order on purpose, because the plan must sort them newest first. In R
    // and S rows the folder id is the third field and the year the fifth.
    for (const char* year : {"2024", "2022", "2023", "2021"})
        rows.append({"R", "Work", "1", "-", year, "-"});
    rows.append({"S", "Work", "6", "Sent", "2020", "3"});
    rows.append({"S", "Work", "6", "Sent", "x", "3"}); // year does not read
    rows.append({"R", "Work", "5", "-", "2020", "1"}); // rank 9 cannot be marked
    LabelPlan plan = LabelPlan::build(rows, {cfg("D", "4", "Fix")});
    plan.choose("1", "Clients");
    EXPECT_EQ(plan.years.value("1"), QList<int>({2024, 2023, 2022, 2021}));
    EXPECT_TRUE(plan.canMarkByYears("1"));
    EXPECT_TRUE(plan.canMarkByYears("6"));
    EXPECT_FALSE(plan.canMarkByYears("5"));
    EXPECT_FALSE(plan.canMarkByYears("2")); // no years
    // Toggling a folder that cannot be marked does nothing, so callers need not ask canMarkByYears
    // first.
    plan.toggleYears("5");
    EXPECT_FALSE(plan.byYears.contains("5"));

    // Each year makes one label from the base label, a space and the year, so the chosen "Clients"
    // with 2024 gives "Clients 2024".
    plan.toggleYears("1");
    EXPECT_EQ(plan.labels("1"),
              QStringList({"Clients 2024", "Clients 2023", "Clients 2022", "Clients 2021"}));
    // The text names three labels at most and ends in an ellipsis if there are more. Four years
    // are cut here; with 2021 removed, exactly three remain and nothing is cut.
    EXPECT_EQ(plan.labelText("1"), "Clients 2024, Clients 2023, Clients 2022, …");
    plan.years["1"].removeLast();
    EXPECT_EQ(plan.labelText("1"), "Clients 2024, Clients 2023, Clients 2022");
    EXPECT_EQ(plan.labels("2"), QStringList{"Clients"}); // inherits the base label only
    // A second toggle takes the mark away, and the base label is back unchanged.
    plan.toggleYears("1");
    EXPECT_EQ(plan.labelText("1"), "Clients");
    EXPECT_EQ(plan.labelText("404"), std::nullopt);
}

TEST(LabelPlan, CountsAndNewLabels) {
    LabelPlan plan = LabelPlan::build(tree(), {cfg("D", "5", "Projects")});
    EXPECT_EQ(plan.subtreeTotal("1"), 22);
    EXPECT_EQ(plan.subtreeTotal("404"), 0);
    // Projects has 2 messages of its own. The 3 in Old already have a fixed label and are left
    // out, although subtreeTotal would count them.
    EXPECT_EQ(plan.toLabel("4"), 2); // its subfolder is fixed
    EXPECT_EQ(plan.pendingMessages(), 10 + 5 + 7 + 2 + 4);
    // "Projects" is a fixed label already; names sort by character codes.
    EXPECT_EQ(plan.newLabels(), QStringList({"Inbox", "Sent"}));
    // Clients gets its own label before Inbox is emptied, so it and Acme, which inherits "acme",
    // still count: 5 + 7 = 12, without the 10 of Inbox. "Sent" sorts before "acme" because
    // capitals have lower character codes.
    plan.choose("2", "acme");
    plan.choose("1", "");
    EXPECT_EQ(plan.toLabel("1"), 12);
    EXPECT_EQ(plan.newLabels(), QStringList({"Sent", "acme"}));

    // The children point into the plan, which must outlive them.
    const LabelPlan top(LabelPlan::nodesFrom({T("1", "0", "Top"), T("2", "1", "folder 10"),
                                              T("3", "1", "Folder 9"), T("4", "1", "folder 9")}));
    const QList<const LNode*> kids = top.children("1");
    ASSERT_EQ(kids.size(), 3);
    EXPECT_EQ(kids[0]->id, "3"); // case ignored, equal names keep the scan order
    EXPECT_EQ(kids[1]->id, "4");
    EXPECT_EQ(kids[2]->id, "2"); // 9 before 10
}

// Signed overflow is undefined in C++, so a sum must stop at the largest qint64 before it would
// pass it. Inbox with Work would be twice the limit, and the 5 of Sent must not push the full
// total over either.
TEST(LabelPlan, SumsOfHugeCountsStayAtTheLimit) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    const LabelPlan plan = LabelPlan::build(
        {T("1", "0", "Inbox", max), T("2", "1", "Work", max), T("3", "0", "Sent", 5, 2)}, {});
    EXPECT_EQ(plan.subtreeTotal("1"), max);
    EXPECT_EQ(plan.toLabel("1"), max);
    EXPECT_EQ(plan.pendingMessages(), max);
    EXPECT_EQ(plan.subtreeTotal("3"), 5);
}

TEST(LabelPlan, RowsForTheConfiguration) {
    Rows rows = tree();
    rows.append({"R", "Work", "1", "-", "2024", "-"});
    LabelPlan plan = LabelPlan::build(rows, {cfg("F", "4", "Projects")});
    // Tabs and line ends would break a tab-separated line of the configuration, so the inner tab
    // becomes a space and the final line end is trimmed off.
    plan.choose("3", "Big\tClient\n");
    // A label of nothing but white space counts as empty, so Sent gets no label and no new row.
    plan.choose("6", " \t ");
    plan.toggleYears("1");
    // The F and S rows come back unchanged and first. The D row does not come back, although it
    // belongs to another account.
    const QList<ConfigRow> existing{cfg("D", "1", "Old", false, "Other account"),
                                    cfg("F", "1", "Keep"), cfg("S", "6", "2020")};
    const QList<ConfigRow> out = plan.configRows(existing);
    QStringList shown;
    for (const ConfigRow& r : out)
        shown << r.kind + "|" + r.fid + "|" + r.acc + "|" + r.label + "|" + r.value + "|" +
                     (r.pending ? "p" : "-") + "|" + QString::number(r.count);
    // Inbox is marked by year and gets a Y row with the base label, the others D rows. New rows
    // are pending and carry the folder's own count, such as 10 for Inbox. Projects and Old are
    // fixed by the F row and get none.
    EXPECT_EQ(shown, QStringList({"F|1|Work|path|Keep|-|0", "S|6|Work|path|2020|-|0",
                                  "Y|1|Work|Inbox|Inbox|p|10", "D|2|Work|Inbox/Clients|Inbox|p|5",
                                  "D|3|Work|Inbox/Clients/Acme|Big Client|p|7"}));
}

TEST(HiddenFolders, RanksAndTopFolderNames) {
    EXPECT_EQ(HiddenFolders::names().size(), 31);
    struct Case {
        int rank;
        const char* path;
        bool hidden;
    };
    // Ranks 2, 3 and 4 hide a folder whatever its path. For the other ranks here the first part of
    // the path decides, compared without case, also beyond ASCII. Empty parts are skipped, so
    // "/spam//x" starts with "spam", but spaces count, so " trash" does not match.
    const Case cases[] = {{2, "Anything", true},
                          {3, "Inbox", true},
                          {4, "x", true},
                          {1, "Inbox", false},
                          {9, "Deleted Items/Old", true},
                          {9, "Inbox/Trash", false},
                          {9, "GELÖSCHTE OBJEKTE", true},
                          {9, "/spam//x", true},
                          {9, "Elemente șterse", true},
                          {9, " trash", false},
                          {9, "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(HiddenFolders::isHidden(c.rank, c.path), c.hidden) << c.path;
}

// Parent links that loop are the engine's data, not the program's: every walk must end.
TEST(LabelPlan, ParentCyclesEndAtOnce) {
    for (int size : {2, 100}) {
        // The remainder closes the loop: with size 2, c1 has the parent c2 and c2 has the parent
        // c1, so no folder is at the top.
        const auto id = [&](int i) { return "c" + QString::number(i % size + 1); };
        Rows rows;
        for (int i = 0; i < size; ++i)
            rows.append(T(id(i), id(i + 1), "F" + QString::number(i)));
        QElapsedTimer took;
        took.start();
        LabelPlan plan = LabelPlan::build(rows, {});
        // The walk up stops before it would meet a folder again, so it takes one step for each
        // other folder: 1 in a loop of 2, 99 in a loop of 100.
        EXPECT_EQ(plan.node("c1")->depth, size - 1) << size;
        EXPECT_EQ(plan.node("c1")->desc, size - 1) << size;
        EXPECT_EQ(plan.effective("c1"), std::nullopt);
        EXPECT_EQ(plan.pathNames("c1").size(), size);
        // In a loop no folder is the natural top, so the test asks for some answer and not for a
        // certain one.
        EXPECT_FALSE(plan.mainFolder("c1").isEmpty());
        EXPECT_EQ(plan.subtreeTotal("c1"), size);
        EXPECT_EQ(plan.canon("c1").size(), size > 2 ? 3 : 2);
        // c2 is the parent of c1, and the label is passed on round the whole loop. Each folder
        // holds one message, so the counts equal the size.
        plan.choose("c2", "Mine");
        EXPECT_EQ(plan.effective("c1"), "Mine");
        EXPECT_EQ(plan.toLabel("c1"), size);
        EXPECT_EQ(plan.pendingMessages(), size);
        EXPECT_EQ(plan.configRows({}).size(), size);

        // The F row spreads downwards from c1 and comes back to it. Every folder must be reached
        // once, and with all of them fixed nothing is left to label.
        const LabelPlan fixed = LabelPlan::build(rows, {cfg("F", "c1", "Loop")});
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(fixed.node(id(i))->fixed, "Loop") << size << " " << i;
        EXPECT_EQ(fixed.toLabel("c1"), 0);
        EXPECT_LT(took.elapsed(), 2000) << size;
    }
}

TEST(LabelPlan, EveryFoldersLabelInOnePassAgreesWithEachFolders) {
    struct Case {
        const char* what;
        Rows rows;
        QList<ConfigRow> config;
        QList<std::pair<QString, QString>> choices;
    };
    // These are the shapes where one pass over the list could differ from a walk up from each
    // folder: a child before its parent, loops, an id that occurs twice, a missing parent, and an
    // empty choice that stops inheritance.
    const Case cases[] = {
        {"defaults and inheritance", tree(), {}, {}},
        {"choices, a stop and a fixed label",
         tree(),
         {cfg("D", "4", "Fixed")},
         {{"2", "Mine"}, {"3", ""}, {"1", ""}}},
        {"a cycle without labels", {T("a", "b", "A"), T("b", "a", "B"), T("c", "a", "C")}, {}, {}},
        {"a cycle with a choice",
         {T("a", "b", "A"), T("b", "a", "B"), T("c", "a", "C")},
         {},
         {{"b", "Loop"}}},
        {"a repeated id",
         {T("1", "0", "Inbox"), T("2", "1", "Sub"), T("1", "0", "Other")},
         {},
         {{"2", "Sub label"}}},
        {"a parent not in the plan", {T("1", "9", "Orphan"), T("2", "1", "Below")}, {}, {}},
    };
    for (const Case& c : cases) {
        LabelPlan plan = LabelPlan::build(c.rows, c.config);
        for (const auto& [id, label] : c.choices)
            plan.choose(id, label);
        const QList<std::optional<QString>> all = plan.effectiveAll();
        // The results match plan.nodes by position, not by id. The sizes must agree before the
        // loop, or plan.nodes would be read past its end.
        ASSERT_EQ(all.size(), plan.nodes.size()) << c.what;
        for (qsizetype i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i], plan.effective(plan.nodes[i].id)) << c.what << " " << i;
    }
}

} // namespace
