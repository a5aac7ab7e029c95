/*
 * Checks the strip that announces a new version: hidden while there is none, shown when the
 * model's health gets an UpdateInfo, and hidden again once that version is postponed. Clicks go to
 * the real buttons, and the links they open are collected by a double.
 */
#include "foundation/State.h"
#include "platform/WebLinksDouble.h"
#include "tests/ui/ScreenScene.h"

namespace {

class Strip : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        show("import QtQuick\nimport Dovane.Ui\nItem { UpdateStrip { objectName: \"strip\"; "
             "width: parent.width } }\n",
             800, 100);
    }
    QQuickItem* strip() { return find("strip"); }

    // As a member it lives from before the strip is shown until after the last click. Its list
    // keeps the order of the clicks.
    platform::WebLinksDouble links;
};

TEST_F(Strip, HiddenWithoutAnUpdate) {
    settle();
    EXPECT_FALSE(strip()->isVisible());
    // Zero height matters as well as being hidden, so that the strip takes no room in a page.
    EXPECT_EQ(strip()->implicitHeight(), 0);
}

TEST_F(Strip, ShowsTheVersionsAndPostponesThisVersion) {
    model->health()->setUpdate(
        UpdateInfo{"3.5.0", "https://dovane.app/get", "https://dovane.app/notes"});
    settle();
    ASSERT_TRUE(strip()->isVisible());
    EXPECT_EQ(find("title")->property("text").toString(), "New version: 3.5.0");
    EXPECT_EQ(find("installed")->property("text").toString(), "  ·  installed: 3.4.1");
    // Both runs are drawn whole, the second after the first.
    EXPECT_FALSE(find("title")->property("truncated").toBool());
    EXPECT_GT(find("title")->width(), 50);
    // The gap between the two is part of the second text, which begins with spaces, so the items
    // themselves touch.
    EXPECT_EQ(find("installed")->x(), find("title")->width());

    click(find("whatsNew"));
    click(find("download"));
    EXPECT_EQ(links.opened,
              (QList<QUrl>{QUrl("https://dovane.app/notes"), QUrl("https://dovane.app/get")}));
    EXPECT_TRUE(strip()->isVisible());

    click(find("later"));
    settle();
    EXPECT_FALSE(strip()->isVisible());
    // The version itself is stored, not a plain yes or no. That is why 3.5.1 below brings the
    // strip back.
    EXPECT_EQ(State::get("updateLater"), "3.5.0");

    model->health()->setUpdate(UpdateInfo{"3.5.1", {}, {}});
    settle();
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_EQ(find("title")->property("text").toString(), "New version: 3.5.1");
}

TEST_F(Strip, AVeryLongVersionIsCutOnOneLine) {
    model->health()->setUpdate(UpdateInfo{"3.5.0", {}, {}});
    settle();
    // The height with a short version is the measure for the 240 characters that follow.
    const qreal oneLine = strip()->height();
    model->health()->setUpdate(UpdateInfo{QString("3.5.0-").repeated(40), {}, {}});
    settle();
    EXPECT_EQ(strip()->height(), oneLine);
    EXPECT_TRUE(find("title")->property("truncated").toBool());
    EXPECT_LE(find("title")->width() + find("installed")->width(), strip()->width());
}

} // namespace
