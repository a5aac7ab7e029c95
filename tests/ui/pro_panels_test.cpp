// The pro dashboard's views on a real model, clicked as a user would: a donut slice or a legend
// row narrows the free-space picks and a second click clears them; a stage card and a recent row
// switch tabs; the history panel follows the picked row.
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "freespace/CleanupModel.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "platform/OffMain.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"
#include "tests/ui/WindowFinder.h"
#include "ui/ModelSingleton.h"
#include "ui/pro/ProHistory.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <numbers>

namespace wf = window_finder;

namespace {

Cleanup::Candidate message(const QString& path, const QString& folder, const QString& received) {
    Cleanup::Candidate c;
    c.meta.path = path;
    c.meta.account = "Work";
    c.meta.folder = folder;
    c.meta.received = received;
    c.bytes = 1000;
    return c;
}

class ProPanelsTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, model);
    }
    // Shows `item` (QML) alone in a window.
    void show(const QByteArray& item) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Dovane.Ui\nWindow {\n width: 1100; height: 900\n"
                          " visible: true\n " +
                              item + "\n}\n",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        wf::settle(*window);
    }
    QQuickItem* item(const QString& name) const { return wf::first(window->contentItem(), name); }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    // Clicks the donut named `chart` on its ring, `degrees` clockwise from 12 o'clock.
    void clickRing(const QString& chart, double degrees) {
        QQuickItem* donut = wf::first(item(chart), "donut");
        ASSERT_NE(donut, nullptr);
        const double a = degrees * std::numbers::pi / 180;
        const QPointF at(48 + 41 * std::sin(a), 48 - 41 * std::cos(a));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, donut->mapToScene(at).toPoint());
        wf::settle(*window);
    }

    platform::HomeFolderDouble home{testing_support::baseDir()};
    Model model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(ProPanelsTest, ASliceNarrowsTheFreeSpacePicksAndASecondClickClearsThem) {
    CleanupModel& c = *model.cleanup();
    c.setEnabled(true);
    c.setSummary(Cleanup::Plan{
        {message("a", "Inbox", "2021-01-01 10:00:00"), message("b", "Inbox", "2021-02-01 10:00:00"),
         message("c", "Sent", "2021-03-01 10:00:00"), message("d", "Inbox", "2022-01-01 10:00:00")},
        {}});
    show("ProCleanupPanel {}");
    EXPECT_EQ(text("count"), "4 messages");

    clickRing("yearChart", 30); // 2021, three of the four messages
    EXPECT_EQ(c.proYear(), 2021);
    EXPECT_EQ(text("count"), "3 messages");
    clickRing("yearChart", 30);
    EXPECT_EQ(c.proYear(), std::nullopt);

    // The legend row of the largest folder: Inbox.
    QQuickItem* row = wf::first(item("folderChart"), "legendRow");
    ASSERT_NE(row, nullptr);
    wf::click(*window, row);
    wf::settle(*window);
    ASSERT_TRUE(c.proFolder());
    EXPECT_EQ(*c.proFolder(), (CleanupModel::ProFolderSel{"Work", "Inbox"}));
    EXPECT_EQ(text("count"), "3 messages");
    // The year chart shrinks to the folder; the folder chart keeps every folder.
    EXPECT_EQ(wf::named(item("folderChart"), "legendRow").size(), 2);
    clickRing("yearChart", 30);
    EXPECT_EQ(c.proYear(), 2021);
    EXPECT_EQ(text("count"), "2 messages");

    // The hole misses.
    QQuickItem* donut = wf::first(item("yearChart"), "donut");
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, donut->mapToScene({48, 48}).toPoint());
    EXPECT_EQ(c.proYear(), 2021);

    c.setStage(CleanupModel::Stage::review);
    wf::settle(*window);
    EXPECT_EQ(item("planCard"), nullptr);
    EXPECT_EQ(item("yearChart"), nullptr);
}

TEST_F(ProPanelsTest, TheFilterChipsClearThePicks) {
    CleanupModel& c = *model.cleanup();
    model.setMode(AppMode::pro);
    c.setProFolder(CleanupModel::ProFolderSel{"Work", ""});
    c.setProYear(0);
    show("ProFilterChips { objectName: \"chips\" }");
    EXPECT_EQ(text("folderChip"), "(no folder)  \u2715");
    EXPECT_EQ(text("yearChip"), "\u2014  \u2715");
    wf::click(*window, item("yearChip"));
    EXPECT_EQ(c.proYear(), std::nullopt);
    EXPECT_TRUE(c.proFolder());
    c.setProYear(2020);
    wf::settle(*window);
    wf::click(*window, item("clearFilter"));
    EXPECT_EQ(c.proYear(), std::nullopt);
    EXPECT_EQ(c.proFolder(), std::nullopt);
    wf::settle(*window);
    EXPECT_EQ(item("chips"), nullptr); // without a pick the row is gone
}

// In the pick stage the chips of the picks stand above the checks' progress.
TEST_F(ProPanelsTest, TheFilterChipsStandAboveTheChecks) {
    CleanupModel& c = *model.cleanup();
    model.setMode(AppMode::pro);
    c.setProFolder(CleanupModel::ProFolderSel{"Work", "Inbox"});
    show("FreePick { tree: FreeTreeState { model: Model } }");
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(30))); // the exports listed
    QCoreApplication::processEvents();
    c.setExports({{"/exports/a/", "A"}});
    c.setSummaryBusy(true);
    wf::settle(*window);
    QQuickItem* chips = item("ProFilterChips");
    QQuickItem* checks = item("checkRow");
    ASSERT_TRUE(chips && chips->isVisible());
    ASSERT_TRUE(checks && checks->isVisible());
    EXPECT_LT(chips->mapToScene({0, 0}).y(), checks->mapToScene({0, 0}).y());
    c.setSummaryBusy(false);
}

TEST_F(ProPanelsTest, OverviewClicksSwitchTabsAndPickTheRow) {
    testing_support::writeFile(Paths::history(), "2026-03-01 09:00\tscan\t12\t\n"
                                                 "2026-03-02 09:05\tapply\t30\t\t\tWork\n");
    ProHistory& history = ProHistory::of(model);
    ASSERT_TRUE(testing_support::waitUntil([&] { return history.loaded(); }));
    show("ProOverview { anchors.fill: parent }");
    const QList<QQuickItem*> rows = wf::named(window->contentItem(), "recentRow");
    ASSERT_EQ(rows.size(), 2);
    wf::click(*window, rows.at(1));
    EXPECT_EQ(model.proHistId(), history.digest().rows.at(1).id());
    EXPECT_EQ(model.tab(), NavTab::history);

    wf::click(*window, item("card_export"));
    EXPECT_EQ(model.tab(), NavTab::exportTab);

    show("ProHistoryPanel {}");
    EXPECT_EQ(text("kind"), "Scan");
    model.setProHistId({});
    wf::settle(*window);
    EXPECT_EQ(text("kind"), "Labeling");
}

// A change of state redraws the overview's cards, rows and bars in place: a layout keeps the items
// it placed until its next frame, so a delegate destroyed in between and a resize before that
// frame would lay out freed items.
TEST_F(ProPanelsTest, AChangeOfStateRedrawsTheOverviewInPlace) {
    // Messages moved an hour ago, so the chart shows its bars.
    const QString hourAgo =
        QDateTime::currentDateTime().addSecs(-3600).toString("yyyy-MM-dd HH:mm");
    testing_support::writeFile(
        Paths::history(),
        ("2026-03-01 09:00\tscan\t12\t\n" + hourAgo + "\tcleanup\t20\t2\t\tWork\n").toUtf8());
    ProHistory& history = ProHistory::of(model);
    ASSERT_TRUE(testing_support::waitUntil([&] { return history.loaded(); }));
    show("ProOverview { width: 1100; height: 900 }");
    QList<QPointer<QQuickItem>> before;
    for (const QString& name : {"card_scan", "card_automation", "card_export", "card_cleanup"})
        before << item(name);
    for (QQuickItem* shown :
         wf::named(window->contentItem(), "recentRow") + wf::named(item("movedChart"), "bar"))
        before << shown;
    ASSERT_EQ(before.size(), 4 + 2 + 6);

    ASSERT_TRUE(History::append("scan", "3"));
    history.refresh();
    ASSERT_TRUE(testing_support::waitUntil([&] { return history.reads() == 2; }));
    // A change, the items it let go freed, then a resize before the next frame.
    model.setErrorText(QString("Something"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    item("ProOverview")->setWidth(900);
    wf::settle(*window);

    for (const QPointer<QQuickItem>& kept : before)
        EXPECT_FALSE(kept.isNull());
    EXPECT_EQ(wf::named(window->contentItem(), "recentRow").size(), 3);
    EXPECT_EQ(item("card_scan"), before.first().data());
}
