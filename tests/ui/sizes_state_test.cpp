// The mailbox sizes as the view shows them: the status line of a measurement, the totals, and
// the lists with each row's share of the total.
#include "model/Model.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/SizesState.h"

#include <gtest/gtest.h>

namespace {

class SizesStateTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        sizes_.setModel(model_.get());
    }
    CleanupModel& c() { return *model_->cleanup(); }
    // A list's rows as "name counts share".
    static QStringList rows(QAbstractItemModel& m) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << QStringLiteral("%1 | %2 | %3")
                       .arg(m.data(m.index(r, 0), Qt::UserRole).toString(),
                            m.data(m.index(r, 0), Qt::UserRole + 1).toString())
                       .arg(m.data(m.index(r, 0), Qt::UserRole + 2).toDouble());
        return out;
    }

    std::unique_ptr<Model> model_;
    SizesState sizes_;
};

TEST(SizesPercent, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(SizesState::percent(0.125), 13);
    EXPECT_EQ(SizesState::percent(0.004), 0);
    EXPECT_EQ(SizesState::percent(0.005), 1);
    EXPECT_EQ(SizesState::percent(1.0), 100);
}

TEST(SizesShare, IsTheRowsPartOfTheTotalOrNothingWithoutATotal) {
    EXPECT_DOUBLE_EQ(SizesState::share(25, 100), 0.25);
    EXPECT_DOUBLE_EQ(SizesState::share(0, 100), 0.0);
    EXPECT_DOUBLE_EQ(SizesState::share(50, 0), 0.0);
    EXPECT_DOUBLE_EQ(SizesState::share(300, 200), 1.5); // labels overlap
}

TEST_F(SizesStateTest, MeasureNeedsAnAccountAndNoMeasurementUnderWay) {
    EXPECT_FALSE(sizes_.canMeasure());
    c().setSizeAccounts({"Home", "Work"});
    c().setSizeAccount("Work");
    EXPECT_TRUE(sizes_.canMeasure());
    EXPECT_EQ(sizes_.statusText(), "");
    c().setSizeBusy(true);
    EXPECT_FALSE(sizes_.canMeasure());
    EXPECT_EQ(sizes_.statusText(), "Measuring Work…");
    EXPECT_EQ(sizes_.fraction(), 0.0);
    c().setSizeFraction(0.125);
    EXPECT_EQ(sizes_.statusText(), "Measuring Work · 13%");
    sizes_.choose("Home");
    EXPECT_EQ(c().sizeAccount(), "Home");
}

// The picker and the status line name the local account as every screen does; the choice keeps
// the engine's name.
TEST_F(SizesStateTest, TheLocalAccountIsNamedAsEveryScreenNamesIt) {
    c().setSizeAccounts({"Pe acest Mac", "Work"});
    c().setSizeAccount("Pe acest Mac");
    EXPECT_EQ(sizes_.accountNames(), (QStringList{"On this Mac", "Work"}));
    EXPECT_EQ(sizes_.accounts(), (QStringList{"Pe acest Mac", "Work"}));
    c().setSizeBusy(true);
    EXPECT_EQ(sizes_.statusText(), "Measuring On this Mac…");
    c().setSizeFraction(0.5);
    EXPECT_EQ(sizes_.statusText(), "Measuring On this Mac · 50%");
}

// While another free-space job runs, Measure waits, and says for what.
TEST_F(SizesStateTest, MeasureWaitsForAnotherJobAndSaysWhichRuns) {
    c().setSizeAccounts({"Work"});
    c().setSizeAccount("Work");
    EXPECT_EQ(sizes_.waitText(), "");
    c().setBusyText("Deleting for good…");
    c().setBusy(true);
    EXPECT_FALSE(sizes_.canMeasure());
    EXPECT_EQ(sizes_.waitText(), "Deleting for good…");
    c().setBusy(false);
    EXPECT_TRUE(sizes_.canMeasure());
    EXPECT_EQ(sizes_.waitText(), "");
}

// A removal run says nothing of itself in the busy text: the page says it waits for the run, and
// once the run ended it offers the accounts it could not list meanwhile.
TEST_F(SizesStateTest, MeasureWaitsForARemovalRunThenOffersTheAccounts) {
    c().setBusyText("Preparing your list…"); // left by the review before the run
    c().setStage(CleanupModel::Stage::running);
    c().setBusy(true);
    EXPECT_EQ(sizes_.waitText(), "Waiting for the messages being moved out of Outlook…");
    EXPECT_TRUE(sizes_.accounts().isEmpty());
    model_->scan()->setAccountTypes({{"Work", "imap"}});
    c().setStage(CleanupModel::Stage::done);
    c().setBusy(false);
    EXPECT_EQ(sizes_.waitText(), "");
    ASSERT_TRUE(testing_support::waitUntil([&] { return !sizes_.accounts().isEmpty(); }));
    EXPECT_EQ(sizes_.accounts(), QStringList{"Work"});
    EXPECT_EQ(sizes_.account(), "Work");
}

TEST_F(SizesStateTest, TheReportShowsItsFirstFortyRowsAgainstTheWholeTotal) {
    SizeReport::Result r;
    for (int i = 0; i < 41; ++i)
        r.folders.append({QStringLiteral("[Gmail]/F%1").arg(i), 1, 10});
    r.folders[0].bytes = 0;
    r.total = {QString(), 1234, 410};
    c().setSizeResult(r);
    EXPECT_TRUE(sizes_.hasResult());
    EXPECT_FALSE(sizes_.hasCategories());
    EXPECT_FALSE(sizes_.overlapping());
    EXPECT_EQ(sizes_.totalLine(), "Total: 1,234 messages, about 410 bytes");
    const QStringList folders = rows(*sizes_.folders());
    ASSERT_EQ(folders.size(), 40);
    EXPECT_EQ(folders[0], "F0 | 1 message · 0 bytes | 0");
    EXPECT_EQ(folders[1], QStringLiteral("F1 | 1 message · 10 bytes | %1").arg(10.0 / 410));

    r.categories = {{"Clients", 3, 600}};
    r.overlapping = true;
    c().setSizeResult(r);
    EXPECT_TRUE(sizes_.hasCategories());
    EXPECT_TRUE(sizes_.overlapping());
    EXPECT_EQ(
        rows(*sizes_.categories()),
        QStringList{QStringLiteral("Clients | 3 messages · 600 bytes | %1").arg(600.0 / 410)});
}

// A folder of the local account is named as every screen names that account; a label keeps its
// name.
TEST_F(SizesStateTest, TheLocalAccountsFoldersAreNamedAsEveryScreenNamesIt) {
    SizeReport::Result r;
    r.folders = {{"Pe acest Mac / Inbox", 2, 20}, {"Work / Inbox", 1, 10}};
    r.categories = {{"Pe acest Mac / Clients", 1, 10}};
    r.total = {QString(), 3, 30};
    c().setSizeResult(r);
    const QStringList folders = rows(*sizes_.folders());
    ASSERT_EQ(folders.size(), 2);
    EXPECT_TRUE(folders[0].startsWith("On this Mac / Inbox | ")) << folders[0].toStdString();
    EXPECT_TRUE(folders[1].startsWith("Work / Inbox | ")) << folders[1].toStdString();
    EXPECT_TRUE(rows(*sizes_.categories()).value(0).startsWith("Pe acest Mac / Clients | "));
}

} // namespace
