// Rows a change of state redraws, adds or removes inside the screens' layouts. A layout keeps
// the items it placed until its next frame; a row destroyed in between and a resize before that
// frame would lay out a freed item. Each case changes its rows, lets the freed ones go, resizes
// before the next frame, and checks the rows that stay are the same items.
#include "freespace/CleanupModel.h"
#include "platform/HomeFolderDouble.h"
#include "platform/OffMain.h"
#include "tests/ui/ScreenScene.h"

#include <QPointer>

namespace {

class LayoutRowsTest : public ScreenScene {
protected:
    // The shown items named `name`, in depth-first order.
    QList<QPointer<QQuickItem>> named(const QString& name) const {
        QList<QPointer<QQuickItem>> out;
        for (QQuickItem* item : itemsUnder(root.get()))
            if (item->objectName() == name && item->isVisible()) out << item;
        return out;
    }
    // What a change let go is deleted, then the scene is resized before its next frame.
    void freeThenResize(int width) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        root->setWidth(width);
        settle();
    }

    platform::HomeFolderDouble home{testing_support::baseDir()};
};

TEST_F(LayoutRowsTest, TheActionBarRedrawsItsSlotsInPlaceAndDropsThoseOfAnotherTab) {
    CleanupModel& c = *model->cleanup();
    model->setMode(AppMode::pro);
    c.setEnabled(true);
    model->setTab(NavTab::cleanup);
    show("import QtQuick\nimport Dovane.Ui\nActionBar {}", 900, 48);
    settle();
    QPointer<QQuickItem> recheck = find("slot0");
    QPointer<QQuickItem> choose = find("slot1");
    ASSERT_TRUE(recheck && choose);
    EXPECT_EQ(recheck->property("text"), "Check again");
    EXPECT_TRUE(recheck->isEnabled());

    // A check starts: the same slots, the recheck one disabled.
    c.setBusy(true);
    freeThenResize(800);
    ASSERT_TRUE(recheck && choose);
    EXPECT_FALSE(recheck->isEnabled());
    EXPECT_EQ(find("slot0"), recheck.data());

    // Another tab: its one slot at the trailing end, the others gone.
    model->setTab(NavTab::scan);
    freeThenResize(700);
    const QList<QPointer<QQuickItem>> now = named("slot0") + named("slot1");
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now.first()->property("text"), "Scan");
    EXPECT_EQ(now.first()->mapToItem(root.get(), {now.first()->width(), 0}).x(), 700);
}

// The size report's rows follow a new measurement: rows of folders gone leave, the others stay.
TEST_F(LayoutRowsTest, TheSizeListKeepsTheRowsThatStayAndDropsTheOthers) {
    const auto measured = [&](const QStringList& folders) {
        SizeReport::Result r;
        for (const QString& name : folders)
            r.folders.append({name, 10, 1000});
        r.total = {{}, 10 * folders.size(), 1000 * folders.size()};
        model->cleanup()->setSizeResult(r);
    };
    measured({"Inbox", "Sent", "Drafts", "Archive"});
    show("import QtQuick\nimport Dovane.Ui\nItem {\n SizesState { id: sizes; model: Model }\n"
         " SizeList { width: parent.width; rows: sizes.folders }\n}\n");
    settle();
    const QList<QPointer<QQuickItem>> before = named("sizeRow");
    ASSERT_EQ(before.size(), 4);

    measured({"Inbox", "Archive"});
    freeThenResize(800);
    const QList<QPointer<QQuickItem>> after = named("sizeRow");
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after, (QList<QPointer<QQuickItem>>{before.at(0), before.at(3)}));
    EXPECT_LT(after.at(0)->y(), after.at(1)->y());
    EXPECT_EQ(after.at(1)->width(), 800);
}

// The pick stage's accounts without messages follow the scanned accounts.
TEST_F(LayoutRowsTest, ThePickStageKeepsTheLoneAccountsThatStayAndDropsTheOthers) {
    CleanupModel& c = *model->cleanup();
    c.setEnabled(true);
    show("import QtQuick\nimport Dovane.Ui\nItem {\n"
         " FreePick { width: parent.width; tree: FreeTreeState { model: Model } }\n}\n");
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(30))); // the exports listed
    QCoreApplication::processEvents();
    c.setExports({{"/exports/a/", "A"}});
    model->scan()->setAccountTypes({{"Home", "imap"}, {"Mail", "imap"}, {"Work", "imap"}});
    settle();
    const QList<QPointer<QQuickItem>> before = named("loneAccount");
    ASSERT_EQ(before.size(), 3);

    model->scan()->setAccountTypes({{"Work", "imap"}});
    freeThenResize(800);
    const QList<QPointer<QQuickItem>> after = named("loneAccount");
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after.first(), before.at(2));
    EXPECT_EQ(after.first()->width(), 800);
}

} // namespace
