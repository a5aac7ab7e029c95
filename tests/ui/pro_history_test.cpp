// The pro dashboard's digest of history.tsv over real files: read once off the main thread, not
// again on a redraw, again when the file grows; an old row looked up by a pass of its own.
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "freespace/CleanupModel.h"
#include "model/HistoryRows.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/pro/ProHistory.h"
#include "ui/pro/ProHistoryPanelState.h"
#include "ui/pro/ProOverviewState.h"

#include <QSignalSpy>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

class ProHistoryTest : public HomeTest {
protected:
    void open() {
        history = &ProHistory::of(model);
        ASSERT_TRUE(testing_support::waitUntil([&] { return history->loaded(); }));
    }

    platform::HomeFolderDouble home{baseDir()};
    Model model;
    ProHistory* history = nullptr;
};

} // namespace

TEST_F(ProHistoryTest, DigestOfTheFile) {
    writeFile(Paths::history(), "2026-01-05 09:00\tcleanup\t20\t2\t\tWork\n"
                                "2026-01-06 09:00\tapply\t30\t\t\tWork\n"
                                "2026-02-01 10:00\tscan\t12\t\n"
                                "2026-02-02 10:00\tcleanup\tx\t1\t\tWork\n"
                                "2026-03-01 09:05\tapply\t7\t\t\tHome\n"
                                "2026-03-02 09:05\twarn\tgap\t9\n");
    open();
    const ProHistory::Digest& d = history->digest();
    EXPECT_EQ(d.months.value("2026-01"), 20);
    EXPECT_EQ(d.months.value("2026-02"), 0);
    EXPECT_EQ(d.latestFree, "2026-02-02 10:00");
    ASSERT_GE(d.rows.size(), 5);
    EXPECT_EQ(d.rows.first().ts, "2026-03-02 09:05");
    ASSERT_EQ(d.labeling.size(), 2);
    EXPECT_EQ(d.labeling.first().ts, "2026-03-01 09:05");
    EXPECT_EQ(&ProHistory::of(model), history); // one per model
}

TEST_F(ProHistoryTest, ARedrawReadsNothingAGrownFileIsReadAgain) {
    writeFile(Paths::history(), "2026-01-05 09:00\tcleanup\t20\t2\t\tWork\n");
    ProOverviewState overview;
    overview.setModel(&model);
    open();
    EXPECT_EQ(history->reads(), 1);
    QSignalSpy redraws(&overview, &ProOverviewState::stateChanged);
    model.cleanup()->setSummary(Cleanup::Plan{});
    model.setErrorText(QString("Something"));
    EXPECT_GE(redraws.count(), 2);
    EXPECT_EQ(overview.cards()->rowCount(), 4);
    EXPECT_EQ(overview.recent()->rowCount(), 1);
    EXPECT_EQ(overview.bars()->rowCount(), 6);
    // A refresh of an unchanged file reads nothing either.
    history->refresh();
    testing_support::runEventsFor(200);
    EXPECT_EQ(history->reads(), 1);

    ASSERT_TRUE(History::append("scan", "3"));
    history->refresh();
    ASSERT_TRUE(testing_support::waitUntil([&] { return history->reads() == 2; }));
    EXPECT_EQ(overview.recent()->rowCount(), 2);
}

TEST_F(ProHistoryTest, TheHistoryPanelFindsAnOldRowBeyondTheKeptOnes) {
    QByteArray text = "2020-01-01 08:00\tscan\t99\t\n";
    for (int i = 0; i < ProHistory::keptRows + 10; ++i)
        text += "2026-01-01 09:00\tscan\t1\t\n";
    writeFile(Paths::history(), text);
    ProHistoryPanelState panel;
    panel.setModel(&model);
    open();
    EXPECT_EQ(panel.when(), "2026-01-01 09:00"); // the newest, while nothing is picked
    const std::optional<HistRow> old =
        HistoryRows::rowOf(HistoryEvent("2020-01-01 08:00", "scan", "99", ""));
    ASSERT_TRUE(old);
    QSignalSpy found(history, &ProHistory::lineFound);
    model.setProHistId(old->id());
    EXPECT_EQ(panel.when(), "2026-01-01 09:00"); // until the pass finds it
    ASSERT_TRUE(found.wait(5000));
    EXPECT_EQ(panel.when(), "2020-01-01 08:00");
    EXPECT_EQ(panel.status(), "Finished");
    // An id that no row has leaves the newest, without reading the file again and again.
    model.setProHistId("1999-01-01 00:00|3|none");
    EXPECT_EQ(panel.when(), "2026-01-01 09:00");
}

// The side panel names the accounts of a row as every screen names them.
TEST_F(ProHistoryTest, TheHistoryPanelNamesTheLocalAccount) {
    writeFile(Paths::history(),
              "2026-01-05 09:00\texport\t3\tDocuments\t/x/A/\tWork, Pe acest Mac\n"
              "2026-01-06 09:00\trestore\t2\t0\t/x/A/\tPe acest Mac\n");
    ProHistoryPanelState panel;
    panel.setModel(&model);
    open();
    EXPECT_EQ(panel.account(), "On this Mac");
    model.setProHistId(history->digest().rows.at(1).id());
    EXPECT_EQ(panel.account(), "Work, On this Mac");
}
