#include "foundation/State.h"
#include "model/Model.h"
#include "platform/WebLinksDouble.h"
#include "tests/support/TestHome.h"

namespace {

// What the update source offers, as the settings it reads.
void offer(const QString& latest, const QString& notes = {}, const QString& download = {}) {
    ASSERT_TRUE(State::set("updateLatest", latest));
    ASSERT_TRUE(State::set("updateNotesURL", notes));
    ASSERT_TRUE(State::set("updateDownloadURL", download));
}

using UpdateNotice = HomeTest;

TEST_F(UpdateNotice, NoUpdateNoStrip) {
    Model model;
    model.refreshUpdateInfo();
    EXPECT_FALSE(model.showUpdateStrip());
}

TEST_F(UpdateNotice, LaterHidesTheVersionAcrossRestartsUntilANewerOne) {
    offer("3.5.0");
    {
        Model model;
        model.refreshUpdateInfo();
        ASSERT_TRUE(model.update());
        EXPECT_TRUE(model.showUpdateStrip());
        EXPECT_TRUE(model.updateLater());
        EXPECT_FALSE(model.showUpdateStrip());
        EXPECT_EQ(model.updateLaterFor(), "3.5.0");
        EXPECT_EQ(State::get("updateLater"), "3.5.0");
    }
    {
        Model restarted;
        restarted.refreshUpdateInfo();
        ASSERT_TRUE(restarted.update());
        EXPECT_FALSE(restarted.showUpdateStrip());
        offer("3.5.1");
        restarted.refreshUpdateInfo();
        EXPECT_TRUE(restarted.showUpdateStrip());
    }
}

TEST_F(UpdateNotice, LaterWithoutAnUpdateStoresNothing) {
    Model model;
    EXPECT_TRUE(model.updateLater());
    EXPECT_EQ(model.updateLaterFor(), "");
    EXPECT_EQ(State::get("updateLater"), "");
}

TEST_F(UpdateNotice, LinksOpenOnlyTrustedAddressesElseTheSite) {
    platform::WebLinksDouble links;
    Model model;
    model.openNotes();
    model.openDownload();
    EXPECT_TRUE(links.opened.isEmpty()); // no update, no link

    model.setUpdate(UpdateInfo{"3.5.0", "https://get.dovane.app/3.5.0.tar", "http://dovane.app/n"});
    model.openDownload();
    model.openNotes(); // not https: the site instead
    model.setUpdate(UpdateInfo{"3.5.0", "https://dovane.app.evil.example/x", ""});
    model.openDownload();
    model.openNotes();
    EXPECT_EQ(links.opened,
              (QList<QUrl>{QUrl("https://get.dovane.app/3.5.0.tar"), QUrl("https://dovane.app"),
                           QUrl("https://dovane.app"), QUrl("https://dovane.app")}));
    EXPECT_TRUE(model.showUpdateStrip()); // neither link hides the strip
}

} // namespace
