// Rows a change of state redraws, adds or removes inside the screens' layouts. A layout keeps
// the items it placed until its next frame; a row destroyed in between and a resize before that
// frame would lay out a freed item. Each case changes its rows, lets the freed ones go, resizes
// before the next frame, and checks the rows that stay are the same items.
#include "freespace/CleanupModel.h"
#include "platform/HomeFolderDouble.h"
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

} // namespace
