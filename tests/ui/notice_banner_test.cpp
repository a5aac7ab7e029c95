// The error notice of the main window on a real model: it shows on every tab but the scan tab
// until it is dismissed, and it goes by itself once what it tells of no longer holds.
#include "model/FileManager.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/EventWait.h"
#include "tests/ui/ScreenScene.h"

namespace {

class NoticeBanner : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        model->setTab(NavTab::exportTab);
        show("import QtQuick\nimport Dovane.Ui\nHomeView {}\n", 900, 680);
    }
    platform::WorkspaceDouble workspace;
};

TEST_F(NoticeBanner, TheFileManagerNoticeFollowsTheTabsUntilDismissed) {
    workspace.works = false;
    FileManager::openFolder(*model, "/x/Export/");
    const QString notice = "The file manager could not be opened. The place is: /x/Export/";
    ASSERT_EQ(model->errorText(), notice);
    for (NavTab tab : {NavTab::history, NavTab::about, NavTab::exportTab}) {
        model->setTab(tab);
        settle();
        ASSERT_TRUE(shown(find("errorBanner"))) << int(tab);
    }
    QQuickItem* banner = find("errorBanner");
    EXPECT_EQ(find("message", banner)->property("text").toString(), notice);
    QQuickItem* dismiss = find("dismiss", banner);
    ASSERT_TRUE(shown(dismiss));
    EXPECT_EQ(dismiss->property("help").toString(), "Dismiss");
    click(dismiss);
    settle();
    EXPECT_FALSE(model->errorText());
    EXPECT_FALSE(shown(find("errorBanner")));
}

TEST_F(NoticeBanner, TheFileManagerNoticeGoesOnceAPlaceOpens) {
    workspace.works = false;
    FileManager::openFolder(*model, "/x/A/");
    ASSERT_TRUE(model->errorText());
    workspace.works = true;
    FileManager::reveal(*model, {"/x/B/MANIFEST.csv"});
    EXPECT_FALSE(model->errorText());
    // Another error has another cause: a place opened leaves it.
    model->setErrorText(QStringLiteral("Could not save the schedule."));
    FileManager::openFile(*model, "/x/B/MANIFEST.csv");
    EXPECT_EQ(model->errorText(), "Could not save the schedule.");
}

TEST_F(NoticeBanner, TheFreeSpaceBusyNoticeGoesOnceFreeSpaceStopped) {
    model->cleanup()->setBusy(true);
    ASSERT_TRUE(model->cleanupBlocks());
    EXPECT_EQ(model->errorText(),
              "Free space is still working. Wait for it to finish, then try again.");
    model->cleanup()->setBusy(false);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !model->errorText(); }));

    // A notice that took its place meanwhile stays.
    model->cleanup()->setBusy(true);
    ASSERT_TRUE(model->cleanupBlocks());
    model->setErrorText(QStringLiteral("Could not save the schedule."));
    model->cleanup()->setBusy(false);
    QCoreApplication::sendPostedEvents(); // the controller's queued report
    EXPECT_EQ(model->errorText(), "Could not save the schedule.");
}

} // namespace
