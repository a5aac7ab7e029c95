/*
 * Takes one update from the stored settings to what the user sees. offer() writes the settings,
 * refreshUpdateInfo() reads them into update(), and from there come the strip, the notification
 * and the links. An offer has to be stored before the refresh that should see it. What must
 * outlast a model goes through State, so a second Model in the same test stands for a restarted
 * program.
 */
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/Install.h"
#include "platform/WebLinksDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/EnvOverride.h"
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
    model.health()->refreshUpdateInfo();
    EXPECT_FALSE(model.health()->showUpdateStrip());
}

TEST_F(UpdateNotice, LaterHidesTheVersionAcrossRestartsUntilANewerOne) {
    offer("3.5.0");
    {
        Model model;
        model.health()->refreshUpdateInfo();
        ASSERT_TRUE(model.health()->update());
        EXPECT_TRUE(model.health()->showUpdateStrip());
        EXPECT_TRUE(model.health()->updateLater());
        EXPECT_FALSE(model.health()->showUpdateStrip());
        EXPECT_EQ(model.health()->updateLaterFor(), "3.5.0");
        EXPECT_EQ(State::get("updateLater"), "3.5.0");
    }
    {
        Model restarted;
        restarted.health()->refreshUpdateInfo();
        ASSERT_TRUE(restarted.health()->update());
        EXPECT_FALSE(restarted.health()->showUpdateStrip());
        // 3.5.0 is still the stored "later" version here, so only a differing version can bring
        // the strip back.
        offer("3.5.1");
        restarted.health()->refreshUpdateInfo();
        EXPECT_TRUE(restarted.health()->showUpdateStrip());
    }
}

// With nothing on offer updateLater() still returns true, and the stored value stays empty.
TEST_F(UpdateNotice, LaterWithoutAnUpdateStoresNothing) {
    Model model;
    EXPECT_TRUE(model.health()->updateLater());
    EXPECT_EQ(model.health()->updateLaterFor(), "");
    EXPECT_EQ(State::get("updateLater"), "");
}

TEST_F(UpdateNotice, LinksOpenOnlyTrustedAddressesElseTheSite) {
    platform::WebLinksDouble links;
    Model model;
    model.health()->openNotes();
    model.health()->openDownload();
    EXPECT_TRUE(links.opened.isEmpty()); // no update, no link

    // Set directly, without the settings, so each address reaches the links as written.
    model.health()->setUpdate(
        UpdateInfo{"3.5.0", "https://get.dovane.app/3.5.0.tar", "http://dovane.app/n"});
    model.health()->openDownload();
    model.health()->openNotes(); // not https: the site instead
    // The host only begins with the site's name and belongs to another domain, so it falls back to
    // the site, as the empty notes address does.
    model.health()->setUpdate(UpdateInfo{"3.5.0", "https://dovane.app.evil.example/x", ""});
    model.health()->openDownload();
    model.health()->openNotes();
    EXPECT_EQ(links.opened,
              (QList<QUrl>{QUrl("https://get.dovane.app/3.5.0.tar"), QUrl("https://dovane.app"),
                           QUrl("https://dovane.app"), QUrl("https://dovane.app")}));
    EXPECT_TRUE(model.health()->showUpdateStrip()); // neither link hides the strip
}

TEST_F(UpdateNotice, OneNotificationPerVersion) {
    const QString log = testing_support::baseDir() + "/notify.log";
    const EnvOverride notify("DOVANE_NOTIFY_LOG", log.toStdString());
    Model model;
    offer("3.5");
    model.health()->refreshUpdateInfo();
    // The same version again adds no line: three refreshes leave two lines in the log.
    model.health()->refreshUpdateInfo();
    offer("3.6");
    model.health()->refreshUpdateInfo();
    EXPECT_EQ(testing_support::readFile(log),
              "notify\tupdate.3.5\tDovane 3.5 is available\tOpen Dovane to download the new "
              "version.\n"
              "notify\tupdate.3.6\tDovane 3.6 is available\tOpen Dovane to download the new "
              "version.\n");
    EXPECT_EQ(State::get("notified.update.3.5"), "1");
    EXPECT_EQ(State::get("notified.update.3.6"), "1");
}

TEST_F(UpdateNotice, TheGuideIsTheInstalledFileElseItsWebPage) {
    platform::WebLinksDouble links;
    platform::WorkspaceDouble workspace;
    const QString prefix = testing_support::baseDir() + "/prefix";
    platform::setInstallPrefix(prefix);
    Model model;
    model.health()->openGuide();
    EXPECT_EQ(links.opened, QList<QUrl>{QUrl("https://dovane.app/guides/?lang=en")});
    testing_support::writeFile(prefix + "/share/dovane/Dovane-Guide.pdf", "%PDF");
    // The file appeared after the model was built, so the lookup happens at each call.
    model.health()->openGuide();
    EXPECT_EQ(workspace.files, QStringList{prefix + "/share/dovane/Dovane-Guide.pdf"});
    EXPECT_EQ(links.opened.size(), 1);
    // The prefix is set outside the model, so the test puts the build directory back itself.
    platform::setInstallPrefix(testing_support::buildDir());
}

} // namespace
