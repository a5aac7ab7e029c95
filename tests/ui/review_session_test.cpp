// The review window's session over a real controller and model: keeping rows by the tick, the
// menu, Space and the header's checkbox, the list's header, the empty state, and marks and
// selection that follow every change of the listed messages.
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/ReviewSession.h"

#include <QSignalSpy>

#include <algorithm>

namespace {

Cleanup::Candidate candidate(const QString& folder, int i, const QString& account = "Work") {
    Cleanup::Candidate c;
    c.meta.path = folder + QString("/%1.eml").arg(i);
    c.meta.outlookID = c.meta.path;
    c.meta.account = account;
    c.meta.folder = folder;
    c.meta.received = "2020-05-01 10:00:00";
    c.bytes = 100;
    return c;
}

class ReviewSessionTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<Model>();
        Cleanup::MultiPlan mp;
        // Two folders of three messages each, and one of two.
        for (const QString folder : {"A", "B"})
            for (int i = 0; i < 3; ++i)
                mp.plan.eligible.append(candidate(folder, i));
        for (int i = 0; i < 2; ++i)
            mp.plan.eligible.append(candidate("C", i));
        cleanup().reviewPlanned(mp, {}, {});
        session.setModel(model.get());
    }
    CleanupModel& cleanup() { return *model->cleanup(); }
    void only(const QString& folder) {
        FreeSelection s = cleanup().choice();
        s.folders = {folder};
        cleanup().setChoice(s);
    }
    QStringList kept() const {
        QStringList out(model->cleanup()->choice().keptByUser.cbegin(),
                        model->cleanup()->choice().keptByUser.cend());
        std::sort(out.begin(), out.end());
        return out;
    }
    int row(const QString& path) const { return int(session.marks().listed().indexOf(path)); }

    std::unique_ptr<Model> model;
    ReviewSession session;
};

TEST_F(ReviewSessionTest, AChoiceThatKeepsTheCountStillDropsMarksAndSelectionOfHiddenRows) {
    only("A");
    session.tap(row("A/0.eml"), false, false);
    session.tap(row("A/2.eml"), true, false);
    ASSERT_EQ(session.marks().marked().size(), 3);
    ASSERT_EQ(session.selectedPath(), "A/2.eml");

    // Folder B lists as many messages as folder A.
    only("B");
    ASSERT_EQ(cleanup().picked().listed.size(), 3);
    EXPECT_TRUE(session.marks().marked().isEmpty());
    EXPECT_EQ(session.selectedPath(), "");
    EXPECT_EQ(session.reader()->phase(), ReviewReaderState::Hint);
    // Space and the menu reach nothing hidden.
    session.toggleMarked();
    EXPECT_EQ(kept(), QStringList());
    session.keepRow(row("B/1.eml"), true);
    EXPECT_EQ(kept(), QStringList{"B/1.eml"});

    // Marks on messages still listed stay.
    FreeSelection both = cleanup().choice();
    both.folders = {"B", "C"};
    session.tap(row("B/0.eml"), false, false);
    session.tap(row("B/2.eml"), false, true);
    cleanup().setChoice(both);
    EXPECT_EQ(session.marks().marked().size(), 2);
    EXPECT_EQ(session.selectedPath(), "B/2.eml");
}

TEST_F(ReviewSessionTest, TheTickTheMenuAndSpaceKeepOrDeleteTheRowsTheyApplyTo) {
    session.tap(row("A/0.eml"), false, false);
    session.tap(row("A/2.eml"), true, false);
    // The tick on one of several marked rows gives them all the opposite of its own state.
    session.tick(row("A/1.eml"));
    EXPECT_EQ(kept(), (QStringList{"A/0.eml", "A/1.eml", "A/2.eml"}));
    session.tick(row("A/1.eml"));
    EXPECT_EQ(kept(), QStringList());
    // On a row not marked it acts on that row alone.
    session.tick(row("C/0.eml"));
    EXPECT_EQ(kept(), QStringList{"C/0.eml"});
    // The menu sets a fixed state for the marked rows.
    session.keepRow(row("A/0.eml"), true);
    EXPECT_EQ(kept(), (QStringList{"A/0.eml", "A/1.eml", "A/2.eml", "C/0.eml"}));
    session.keepRow(row("A/2.eml"), false);
    EXPECT_EQ(kept(), QStringList{"C/0.eml"});
    // Space on mixed marks keeps them all; again, it deletes them all.
    session.tap(row("C/0.eml"), false, false);
    session.tap(row("C/1.eml"), true, false);
    session.toggleMarked();
    EXPECT_EQ(kept(), (QStringList{"C/0.eml", "C/1.eml"}));
    session.toggleMarked();
    EXPECT_EQ(kept(), QStringList());
    // Keeping changes no mark and no selection, and each action is one write of the choice.
    QSignalSpy choiceWrites(&cleanup(), &CleanupModel::choiceChanged);
    session.markAll();
    session.toggleMarked();
    EXPECT_EQ(choiceWrites.count(), 1);
    EXPECT_EQ(int(kept().size()), 8);
    EXPECT_EQ(session.selectedPath(), "C/1.eml");
    EXPECT_EQ(session.marks().marked().size(), 8);
}

TEST_F(ReviewSessionTest, TheHeaderCountsAndItsCheckboxKeepsOrDeletesTheWholeList) {
    only("A");
    EXPECT_EQ(session.masterSymbol(), "checkmark.square.fill");
    EXPECT_FALSE(session.masterMuted());
    EXPECT_EQ(session.countText(), "3 messages to delete");
    session.keepRow(row("A/1.eml"), true);
    EXPECT_EQ(session.masterSymbol(), "minus.square.fill");
    EXPECT_EQ(session.countText(), "2 of 3 messages to delete");
    // Some kept: the checkbox deletes the whole list (it does not keep the rest).
    session.toggleMaster();
    EXPECT_EQ(kept(), QStringList());
    session.toggleMaster();
    EXPECT_EQ(kept(), (QStringList{"A/0.eml", "A/1.eml", "A/2.eml"}));
    EXPECT_EQ(session.masterSymbol(), "square");
    EXPECT_TRUE(session.masterMuted());
    EXPECT_EQ(session.countText(), "0 of 3 messages to delete");
    // Rows of other folders are untouched by it.
    EXPECT_FALSE(cleanup().choice().keptByUser.contains("B/0.eml"));
    session.keepRow(row("A/0.eml"), false);
    session.keepRow(row("A/1.eml"), false);
    EXPECT_EQ(session.countText(), "2 of 3 messages to delete");
    session.keepRow(row("A/2.eml"), false);
    session.keepRow(row("A/0.eml"), true);
    session.keepRow(row("A/0.eml"), false);
    EXPECT_EQ(session.countText(), "3 messages to delete");
}

TEST_F(ReviewSessionTest, TheEmptyStateSaysWhyAndItsButtonKeepsModeAndKeeps) {
    EXPECT_TRUE(session.listShown());
    // A facet that matches nothing.
    FreeSelection s = cleanup().choice();
    s.mode = FreeSelection::Mode::folder;
    s.folders = {"A"};
    s.years = {1999};
    s.keptByUser = {"B/0.eml"};
    cleanup().setChoice(s);
    EXPECT_FALSE(session.listShown());
    EXPECT_EQ(session.emptyText(), model->t("fr.empty"));
    ASSERT_TRUE(session.resetShown());
    session.resetChoice();
    EXPECT_TRUE(session.listShown());
    EXPECT_TRUE(cleanup().choice().isAll());
    EXPECT_EQ(cleanup().choice().keptByUser, QSet<QString>{"B/0.eml"});

    // Every candidate held by a keep rule, nothing chosen: no button.
    Cleanup::Filters keepAll = cleanup().filters();
    keepAll.minAgeDays = 36500;
    cleanup().setFilters(keepAll);
    EXPECT_FALSE(session.listShown());
    EXPECT_EQ(session.emptyText(), model->t("fr.empty.kept"));
    EXPECT_FALSE(session.resetShown());

    // No candidate at all.
    cleanup().resetFlow();
    EXPECT_EQ(session.emptyText(), model->t("fr.empty"));
    EXPECT_FALSE(session.resetShown());
}

TEST_F(ReviewSessionTest, TheRowsShowTheirTextsAndFollowKeepsAndMarks) {
    ReviewRows* rows = session.rows();
    ASSERT_EQ(rows->rowCount(), 8);
    const auto at = [&](const QString& path, int role) {
        return rows->data(rows->index(row(path)), role);
    };
    EXPECT_EQ(at("A/0.eml", ReviewRows::SubjectRole).toString(), "(no subject)");
    EXPECT_EQ(at("A/0.eml", ReviewRows::DetailRole).toString(), "A · 2020-05-01");
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    session.keepRow(row("A/1.eml"), true);
    EXPECT_TRUE(at("A/1.eml", ReviewRows::KeptRole).toBool());
    EXPECT_FALSE(at("A/0.eml", ReviewRows::KeptRole).toBool());
    session.tap(row("B/1.eml"), false, false);
    EXPECT_TRUE(at("B/1.eml", ReviewRows::HighlightedRole).toBool());
    EXPECT_GE(changed.count(), 2);
    EXPECT_EQ(rows->rowCount(), 8); // redrawn in place, never laid out anew
}

} // namespace
