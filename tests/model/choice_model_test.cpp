// The scan result's choice model: rows of the tree, scope counts, the label menu and typed
// labels, row clicks, the pro search and selection, and the new-label sentence.
#include "tests/model/ChoiceTree.h"
#include "tests/model/StatusFixture.h"

#include <QThread>

namespace {

using namespace choice_tree;

// Each test drives the model mostly through labeling() and reads the outcome back from its
// getters. A test that needs another tree calls buildPlan() again, which replaces the rows.
class ChoiceModel : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        // Folders 1 to 7 belong to Work and 8 to Home. The fixed projects label folder 4, and its
        // subfolder 5 inherits that label.
        model.labeling()->buildPlan(tree(), fixedProjects());
    }
    Model model;
};

TEST_F(ChoiceModel, RowsWalkTheTreeByRankThenName) {
    struct Case {
        const char* what;
        bool hide;
        QSet<QString> collapsed;
        QStringList rows;
    };
    // Folder 3 lies in 2, and 2 in 1, so collapsing 2 hides 3 alone while collapsing 1 hides both.
    // With labeled folders hidden, 4 goes and takes 5 with it.
    const Case cases[] = {
        {"as built: deeper levels collapsed", false, {"2"}, {"1", "2", "6", "7", "4", "5"}},
        {"all open", false, {}, {"1", "2", "3", "6", "7", "4", "5"}},
        {"a collapsed top folder is listed alone", false, {"1"}, {"1", "6", "7", "4", "5"}},
        {"hidden labeled folders take their subfolders along", true, {}, {"1", "2", "3", "6", "7"}},
    };
    // buildPlan() itself collapses folder 2; this is read before the loop puts its own sets in
    // place.
    EXPECT_EQ(model.labeling()->collapsedNodes(), Model::TextSet{"2"});
    for (const Case& c : cases) {
        model.labeling()->setHideLabeled(c.hide);
        model.labeling()->setCollapsedNodes(c.collapsed);
        EXPECT_EQ(ids(model.labeling()->readyRows("Work")), c.rows) << c.what;
    }
    EXPECT_EQ(ids(model.labeling()->readyRows("Home")), QStringList{"8"});
    EXPECT_TRUE(model.labeling()->readyRows("Nobody").isEmpty());
}

// A folder path thousands of names deep is listed whole, even on a thread with a small stack.
TEST_F(ChoiceModel, AVeryDeepPathIsListed) {
    LabelPlan::Rows chain;
    // Each folder's parent is the one before it, so the last one sits 3000 levels down.
    for (int i = 1; i <= 3000; ++i)
        chain << T(QString::number(i), QString::number(i - 1), "n" + QString::number(i), 1);
    model.labeling()->buildPlan(chain, {});
    model.labeling()->setCollapsedNodes({});
    QList<LNode> rows;
    QThread* walker = QThread::create([&] { rows = model.labeling()->readyRows("Work"); });
    // 256 KiB over 3000 levels is about 87 bytes a level, too little for a walk that calls itself
    // once per folder. The size counts only if set before start().
    walker->setStackSize(256 * 1024);
    walker->start();
    // Once the wait succeeds the walker has finished writing rows, so they can be read here. It
    // must also come before the delete, since destroying a running QThread ends the program.
    ASSERT_TRUE(walker->wait(60000));
    delete walker;
    ASSERT_EQ(rows.size(), 3000);
    EXPECT_EQ(rows.first().id, "1");
    EXPECT_EQ(rows.last().id, "3000");
}

TEST_F(ChoiceModel, ScopeCountsFollowTheOpenAccount) {
    EXPECT_EQ(model.labeling()->readyAccounts(), QStringList({"Work", "Home"}));
    EXPECT_EQ(model.labeling()->readyAcc(), ""); // two accounts: all closed
    struct Case {
        const char* open;
        int folders;
        qint64 messages;
        int labeled;
    };
    // With no account open the scope is the whole plan: 7 + 1 folders and 31 + 20 messages.
    const Case cases[] = {{"", 8, 51, 1}, {"Work", 7, 31, 1}, {"Home", 1, 20, 0}};
    for (const Case& c : cases) {
        model.labeling()->setReadyAcc(c.open);
        EXPECT_EQ(model.labeling()->readyFolderCount(), c.folders) << c.open;
        EXPECT_EQ(model.labeling()->readyMessageTotal(), c.messages) << c.open;
        EXPECT_EQ(model.labeling()->labeledFolderCount(), c.labeled) << c.open;
    }
    EXPECT_EQ(model.labeling()->accFolderCount("Work"), 7);
    EXPECT_EQ(model.labeling()->accMessageTotal("Home"), 20);
    EXPECT_EQ(model.labeling()->foldersToLabel(),
              7); // all but the fixed one; its subfolder inherits
    // The loop left Home open, so toggling Home closes it, and the menu opened here must close
    // with it.
    model.labeling()->setMenuFor("1");
    model.labeling()->toggleAccount("Home");
    EXPECT_EQ(model.labeling()->readyAcc(), "");
    EXPECT_EQ(model.labeling()->menuFor(), std::nullopt);

    model.labeling()->setReadyAcc("Work");
    model.labeling()->setHideLabeled(true); // a hidden labeled folder still counts
    EXPECT_EQ(model.labeling()->labeledFolderCount(), 1);
    EXPECT_EQ(model.labeling()->readyFolderCount(), 7);

    Model one;
    // A single account is opened by the plan itself, so the counts cover Work at once.
    one.labeling()->buildPlan({T("1", "0", "Inbox", 3), T("2", "1", "Old", 4)}, {});
    EXPECT_EQ(one.labeling()->readyAcc(), "Work");
    EXPECT_EQ(one.labeling()->readyFolderCount(), 2);
    EXPECT_EQ(one.labeling()->readyMessageTotal(), 7);
    EXPECT_EQ(one.labeling()->labeledFolderCount(), 0);
    EXPECT_EQ(one.labeling()->accFolderCount("Work"), 2);
    Model none;
    none.labeling()->buildPlan({}, {});
    EXPECT_EQ(none.labeling()->readyFolderCount(), 0);
    EXPECT_EQ(none.labeling()->proNode(), std::nullopt);
}

TEST_F(ChoiceModel, TypedLabels) {
    struct Case {
        const char* draft;
        bool menuOpen;
        std::optional<QString> effective;
        PillState state;
    };
    // Folder 2 inherits Inbox. A blank draft changes nothing and leaves the menu open. Otherwise
    // the ends are trimmed and an inner tab becomes a space. A draft equal to the inherited label
    // stays inherited instead of becoming an explicit choice.
    const Case cases[] = {{" \t ", true, "Inbox", PillState::inherited},
                          {"  Big\tClient \n", false, "Big Client", PillState::explicitChoice},
                          {"Inbox", false, "Inbox", PillState::inherited}};
    for (const Case& c : cases) {
        model.labeling()->buildPlan(tree(), {});
        model.labeling()->openMenu("2");
        model.labeling()->setAddingLabel(true);
        model.labeling()->setDraftLabel(c.draft);
        model.labeling()->commitDraft("2");
        EXPECT_EQ(model.labeling()->menuFor().has_value(), c.menuOpen) << c.draft;
        EXPECT_EQ(model.labeling()->plan().effective("2"), c.effective) << c.draft;
        EXPECT_EQ(model.labeling()->plan().state("2"), c.state) << c.draft;
    }
    // The last case left the menu closed, so the first call opens it and the second, for the same
    // folder, closes it.
    model.labeling()->openMenu("2");
    model.labeling()->openMenu("2");
    EXPECT_EQ(model.labeling()->menuFor(), std::nullopt);
    // Picking the empty label leaves 3 with none, not with one inherited from the folders above.
    model.labeling()->pickLabel("3", "");
    EXPECT_EQ(model.labeling()->plan().state("3"), PillState::none);
    model.labeling()->askApplyLabels();
    EXPECT_TRUE(model.labeling()->confirmingApply());
}

TEST_F(ChoiceModel, RowClicksByWorkingMode) {
    // Outside the advanced mode a click opens the folder's drawer; in it, a click expands the row.
    // A second click on the same folder undoes either.
    model.labeling()->rowTap("2");
    EXPECT_EQ(model.labeling()->drawerFor(), "2");
    model.labeling()->rowTap("2");
    EXPECT_EQ(model.labeling()->drawerFor(), std::nullopt);

    model.activateMode(AppMode::advanced);
    model.labeling()->rowTap("7");
    EXPECT_EQ(model.labeling()->expandedNode(), "7");
    EXPECT_TRUE(
        model.labeling()->previews().contains("7")); // no messages of its own: nothing to ask
    model.labeling()->rowTap("7");
    EXPECT_EQ(model.labeling()->expandedNode(), std::nullopt);
}

TEST_F(ChoiceModel, ProSelectionOpensTheWayToTheFolder) {
    model.labeling()->setCollapsedNodes({"1", "2", "4"});
    model.labeling()->setProQuery("acme");
    model.labeling()->setReadyAcc("Work");
    EXPECT_EQ(model.labeling()->proNode()->id, "1"); // nothing selected: the first row
    // Going to 3 opens 1 and 2, the folders above it, and leaves 4 collapsed because it is not on
    // the way.
    model.labeling()->proGo("3");
    EXPECT_EQ(model.labeling()->collapsedNodes(), Model::TextSet{"4"});
    EXPECT_EQ(model.labeling()->proSelected(), "3");
    EXPECT_EQ(model.labeling()->proQuery(), "");
    EXPECT_EQ(model.labeling()->proNode()->id, "3");
    model.labeling()->setReadyAcc("Home");
    EXPECT_EQ(model.labeling()->proNode()->id, "8"); // the selection is out of scope
}

TEST_F(ChoiceModel, ProSearch) {
    LabelPlan::Rows rows{T("1", "0", "Arhivă"), T("2", "0", "Other")};
    // The names run backwards, from Box 249 down to Box 0, so cutting to 200 in the order added
    // would lose Box 0. Numbers sort by value: as plain text, Box 10 would come right after Box 1.
    for (int i = 0; i < 250; ++i)
        rows.append(T(QString::number(100 + i), "2", QString("Box %1").arg(249 - i)));
    model.labeling()->buildPlan(rows, {});
    // The query is trimmed, and neither case nor diacritics count in the match.
    model.labeling()->setProQuery("  arhiva ");
    EXPECT_EQ(ids(model.labeling()->proMatches()), QStringList{"1"});
    model.labeling()->setProQuery("BOX");
    const QList<LNode> found = model.labeling()->proMatches();
    ASSERT_EQ(found.size(), 200);
    EXPECT_EQ(found[0].name, "Box 0");
    EXPECT_EQ(found[9].name, "Box 9");
    EXPECT_EQ(found[10].name, "Box 10");
    model.labeling()->setProQuery(" \t");
    EXPECT_TRUE(model.labeling()->proMatches().isEmpty());
}

TEST_F(ChoiceModel, NewLabelSentence) {
    struct Case {
        int labels;
        const char* text;
    };
    const Case cases[] = {
        {0, "No new labels"}, {1, "1 new label"}, {3, "3 new labels"}, {1500, "1,500 new labels"}};
    for (const Case& c : cases) {
        LabelPlan::Rows rows;
        // Every row is a top folder with its own name, so each adds one label and the number of
        // rows is the number in the sentence.
        for (int i = 0; i < c.labels; ++i)
            rows.append(T(QString::number(i + 1), "0", QString("L%1").arg(i)));
        model.labeling()->buildPlan(rows, {});
        EXPECT_EQ(model.labeling()->labelCountText(), c.text) << c.labels;
    }
}

} // namespace
