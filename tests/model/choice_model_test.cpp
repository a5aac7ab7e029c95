// The scan result's choice model: rows of the tree, scope counts, the label menu and typed
// labels, row clicks, the pro search and selection, and the new-label sentence.
#include "tests/model/ChoiceTree.h"
#include "tests/model/StatusFixture.h"

namespace {

using namespace choice_tree;

class ChoiceModel : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        model.buildPlan(tree(), fixedProjects());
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
    const Case cases[] = {
        {"as built: deeper levels collapsed", false, {"2"}, {"1", "2", "6", "7", "4", "5"}},
        {"all open", false, {}, {"1", "2", "3", "6", "7", "4", "5"}},
        {"a collapsed top folder is listed alone", false, {"1"}, {"1", "6", "7", "4", "5"}},
        {"hidden labeled folders take their subfolders along", true, {}, {"1", "2", "3", "6", "7"}},
    };
    EXPECT_EQ(model.collapsedNodes(), Model::TextSet{"2"});
    for (const Case& c : cases) {
        model.setHideLabeled(c.hide);
        model.setCollapsedNodes(c.collapsed);
        EXPECT_EQ(ids(model.readyRows("Work")), c.rows) << c.what;
    }
    EXPECT_EQ(ids(model.readyRows("Home")), QStringList{"8"});
    EXPECT_TRUE(model.readyRows("Nobody").isEmpty());
}

TEST_F(ChoiceModel, ScopeCountsFollowTheOpenAccount) {
    EXPECT_EQ(model.readyAccounts(), QStringList({"Work", "Home"}));
    EXPECT_EQ(model.readyAcc(), ""); // two accounts: all closed
    struct Case {
        const char* open;
        int folders;
        qint64 messages;
        int labeled;
    };
    const Case cases[] = {{"", 8, 51, 1}, {"Work", 7, 31, 1}, {"Home", 1, 20, 0}};
    for (const Case& c : cases) {
        model.setReadyAcc(c.open);
        EXPECT_EQ(model.readyFolderCount(), c.folders) << c.open;
        EXPECT_EQ(model.readyMessageTotal(), c.messages) << c.open;
        EXPECT_EQ(model.labeledFolderCount(), c.labeled) << c.open;
    }
    EXPECT_EQ(model.accFolderCount("Work"), 7);
    EXPECT_EQ(model.accMessageTotal("Home"), 20);
    EXPECT_EQ(model.foldersToLabel(), 7); // all but the fixed one; its subfolder inherits
    model.setMenuFor("1");
    model.toggleAccount("Home");
    EXPECT_EQ(model.readyAcc(), "");
    EXPECT_EQ(model.menuFor(), std::nullopt);

    model.setReadyAcc("Work");
    model.setHideLabeled(true); // a hidden labeled folder still counts
    EXPECT_EQ(model.labeledFolderCount(), 1);
    EXPECT_EQ(model.readyFolderCount(), 7);

    Model one;
    one.buildPlan({T("1", "0", "Inbox", 3), T("2", "1", "Old", 4)}, {});
    EXPECT_EQ(one.readyAcc(), "Work");
    EXPECT_EQ(one.readyFolderCount(), 2);
    EXPECT_EQ(one.readyMessageTotal(), 7);
    EXPECT_EQ(one.labeledFolderCount(), 0);
    EXPECT_EQ(one.accFolderCount("Work"), 2);
    Model none;
    none.buildPlan({}, {});
    EXPECT_EQ(none.readyFolderCount(), 0);
    EXPECT_EQ(none.proNode(), std::nullopt);
}

TEST_F(ChoiceModel, TypedLabels) {
    struct Case {
        const char* draft;
        bool menuOpen;
        std::optional<QString> effective;
        PillState state;
    };
    const Case cases[] = {{" \t ", true, "Inbox", PillState::inherited},
                          {"  Big\tClient \n", false, "Big Client", PillState::explicitChoice},
                          {"Inbox", false, "Inbox", PillState::inherited}};
    for (const Case& c : cases) {
        model.buildPlan(tree(), {});
        model.openMenu("2");
        model.setAddingLabel(true);
        model.setDraftLabel(c.draft);
        model.commitDraft("2");
        EXPECT_EQ(model.menuFor().has_value(), c.menuOpen) << c.draft;
        EXPECT_EQ(model.plan().effective("2"), c.effective) << c.draft;
        EXPECT_EQ(model.plan().state("2"), c.state) << c.draft;
    }
    model.openMenu("2");
    model.openMenu("2");
    EXPECT_EQ(model.menuFor(), std::nullopt);
    model.pickLabel("3", "");
    EXPECT_EQ(model.plan().state("3"), PillState::none);
    model.askApplyLabels();
    EXPECT_TRUE(model.confirmingApply());
}

TEST_F(ChoiceModel, RowClicksByWorkingMode) {
    model.rowTap("2");
    EXPECT_EQ(model.drawerFor(), "2");
    model.rowTap("2");
    EXPECT_EQ(model.drawerFor(), std::nullopt);

    model.activateMode(AppMode::advanced);
    model.rowTap("7");
    EXPECT_EQ(model.expandedNode(), "7");
    EXPECT_TRUE(model.previews().contains("7")); // no messages of its own: nothing to ask
    model.rowTap("7");
    EXPECT_EQ(model.expandedNode(), std::nullopt);
}

TEST_F(ChoiceModel, ProSelectionOpensTheWayToTheFolder) {
    model.setCollapsedNodes({"1", "2", "4"});
    model.setProQuery("acme");
    model.setReadyAcc("Work");
    EXPECT_EQ(model.proNode()->id, "1"); // nothing selected: the first row
    model.proGo("3");
    EXPECT_EQ(model.collapsedNodes(), Model::TextSet{"4"});
    EXPECT_EQ(model.proSelected(), "3");
    EXPECT_EQ(model.proQuery(), "");
    EXPECT_EQ(model.proNode()->id, "3");
    model.setReadyAcc("Home");
    EXPECT_EQ(model.proNode()->id, "8"); // the selection is out of scope
}

TEST_F(ChoiceModel, ProSearch) {
    LabelPlan::Rows rows{T("1", "0", "Arhivă"), T("2", "0", "Other")};
    for (int i = 0; i < 250; ++i)
        rows.append(T(QString::number(100 + i), "2", QString("Box %1").arg(249 - i)));
    model.buildPlan(rows, {});
    model.setProQuery("  arhiva ");
    EXPECT_EQ(ids(model.proMatches()), QStringList{"1"});
    model.setProQuery("BOX");
    const QList<LNode> found = model.proMatches();
    ASSERT_EQ(found.size(), 200);
    EXPECT_EQ(found[0].name, "Box 0");
    EXPECT_EQ(found[9].name, "Box 9");
    EXPECT_EQ(found[10].name, "Box 10");
    model.setProQuery(" \t");
    EXPECT_TRUE(model.proMatches().isEmpty());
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
        for (int i = 0; i < c.labels; ++i)
            rows.append(T(QString::number(i + 1), "0", QString("L%1").arg(i)));
        model.buildPlan(rows, {});
        EXPECT_EQ(model.labelCountText(), c.text) << c.labels;
    }
}

} // namespace
