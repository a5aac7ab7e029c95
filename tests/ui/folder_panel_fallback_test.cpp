// Without the desktop's file-chooser service, choosing a folder still asks: the program's own
// folder chooser opens over the window, titled with the request's message, in the program's
// look, where it was asked to start (the home folder otherwise), can make a new folder, and its
// answer comes back once.
#include "platform/Alerts.h"
#include "platform/OpenPanel.h"
#include "tests/support/EventWait.h"
#include "tests/ui/AlertWindows.h"
#include "tests/ui/PanelFallback.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>

namespace {

namespace wf = window_finder;
using alert_windows::item;

class FolderPanelFallback : public PanelFallback {
protected:
    void SetUp() override {
        PanelFallback::SetUp();
        QDir().mkpath(home_.path() + "/Inside");
    }
    void TearDown() override { platform::setAlertLook({}); }

    // Asks for a folder; the answers land in `answers`.
    void ask(const platform::OpenPanel::Request& request) {
        panel_.choose(request,
                      [this](const std::optional<QString>& folder) { answers_.append(folder); });
    }
    platform::PortalOpenPanel panel_;
    QList<std::optional<QString>> answers_;
};

TEST_F(FolderPanelFallback, OpensInTheLookAskedWhereAskedAndMakesANewFolder) {
    platform::AlertLook dark;
    dark.window = QColor(0x1B1612);
    dark.text = QColor(0xF3E9DC);
    dark.button = QColor(0x261F19);
    platform::setAlertLook([&] { return dark; });
    const QString start = home_.path() + "/Inside";
    platform::OpenPanel::Request request;
    request.message = "Where should I save the copies?";
    request.prompt = "Next";
    request.createFolders = true;
    request.startIn = start;
    ask(request);

    QQuickWindow* window = alert_windows::shown(request.message);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->color(), dark.window);
    EXPECT_EQ(item(window, "panelTitle")->property("color").value<QColor>(), dark.text);
    // Its controls too: the buttons on the look's button colour, with its text colour.
    QQuickItem* cancel = item(window, "cancelButton");
    EXPECT_EQ(QQmlProperty::read(cancel, "palette.button").value<QColor>(), dark.button);
    EXPECT_EQ(QQmlProperty::read(cancel, "palette.buttonText").value<QColor>(), dark.text);
    EXPECT_EQ(item(window, "acceptButton")->property("text").toString(), "Next");
    EXPECT_EQ(item(window, "place")->property("text").toString(), start);

    // A new folder is made where the panel is, and the panel goes into it.
    item(window, "newFolderName")->setProperty("text", "Arhivă 2026");
    wf::settle(*window);
    press(*window, item(window, "newFolderButton"));
    wf::settle(*window);
    const QString made = start + "/Arhivă 2026";
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return item(window, "place")->property("text").toString() == made; }, 10000));
    EXPECT_TRUE(QFileInfo(made).isDir());

    press(*window, item(window, "acceptButton"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers_.isEmpty(); }, 10000));
    EXPECT_EQ(answers_, (QList<std::optional<QString>>{made}));
    testing_support::runEventsFor(50);
    EXPECT_EQ(answers_.size(), 1);
}

TEST_F(FolderPanelFallback, StartsInTheHomeFolderAndCancelAnswersNone) {
    platform::OpenPanel::Request request;
    request.message = "Choose a folder that Dovane exported (it contains MANIFEST.csv)";
    ask(request);
    QQuickWindow* window = alert_windows::shown(request.message);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(item(window, "place")->property("text").toString(), home_.path());
    EXPECT_FALSE(item(window, "newFolderName")->isVisible()); // not asked for
    // The folders inside are listed, read off the main thread.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !wf::named(item(window, "entries"), "entry").isEmpty(); }, 10000));
    EXPECT_EQ(wf::first(item(window, "entries"), "entry")->property("text").toString(), "Inside");

    press(*window, item(window, "cancelButton"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers_.isEmpty(); }, 10000));
    EXPECT_EQ(answers_, (QList<std::optional<QString>>{std::nullopt}));
}

// Each step up shows the folder it reached, and the chosen entry stands out in the look's accent
// colour under the look's text colour on it.
TEST_F(FolderPanelFallback, GoesUpAFolderAtATimeAndMarksTheChosenEntry) {
    platform::AlertLook look;
    look.accent = QColor(0x0A84FF);
    look.onAccent = QColor(0xFFFFFF);
    platform::setAlertLook([&] { return look; });
    const QString deeper = home_.path() + "/Inside/Deeper";
    ASSERT_TRUE(QDir().mkpath(deeper));
    platform::OpenPanel::Request request;
    request.message = "Choose the folder to move this export into. It keeps its name.";
    request.startIn = deeper;
    ask(request);
    QQuickWindow* window = alert_windows::shown(request.message);
    ASSERT_NE(window, nullptr);
    for (const QString& reached : {home_.path() + "/Inside", home_.path()}) {
        press(*window, item(window, "upButton"));
        wf::settle(*window);
        EXPECT_EQ(item(window, "place")->property("text").toString(), reached);
    }
    ASSERT_TRUE(testing_support::waitUntil([&] {
        const QQuickItem* entry = wf::first(item(window, "entries"), "entry");
        return entry && entry->property("text").toString() == "Inside";
    }));
    QQuickItem* entry = wf::first(item(window, "entries"), "entry");
    press(*window, entry);
    wf::settle(*window);
    const auto background = qvariant_cast<QQuickItem*>(entry->property("background"));
    const auto label = qvariant_cast<QQuickItem*>(entry->property("contentItem"));
    ASSERT_TRUE(background && label);
    EXPECT_TRUE(background->isVisible());
    EXPECT_EQ(background->property("color").value<QColor>(), look.accent);
    EXPECT_EQ(label->property("color").value<QColor>(), look.onAccent);
    // The place shown is the one the accept button takes.
    EXPECT_EQ(item(window, "place")->property("text").toString(), home_.path() + "/Inside");

    press(*window, item(window, "acceptButton"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers_.isEmpty(); }, 10000));
    EXPECT_EQ(answers_, (QList<std::optional<QString>>{home_.path() + "/Inside"}));
}

} // namespace
