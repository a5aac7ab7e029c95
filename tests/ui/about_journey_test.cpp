// The about tab in the real main window, on the real model and a fresh base folder: the hidden
// gesture of the version line unlocks the working modes, the mode row replaces its hint, and in
// the pro mode every tab but the scan tab gets its side panel, the diagnostics page none.
#include "foundation/State.h"
#include "model/TimersDouble.h"
#include "platform/AlertsDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/ServiceManagerDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"
#include "tests/ui/JourneyWindow.h"
#include "ui/theme/Palette.h"

#include <QDir>

namespace {

namespace wf = window_finder;

class AboutJourney : public HomeTest {
protected:
    // Clicks the version line `n` times, each well within the pause that ends a run, then waits
    // the pause out.
    void clickVersionLine(const JourneyWindow& w, int n) {
        QQuickItem* line = w.item("versionLine");
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < n; ++i) {
            w.click(line);
            timers.advance(300);
        }
        timers.advance(700);
    }
    static QQuickItem* sidePanel(const JourneyWindow& w) { return w.item("ProSidePanel"); }
    // Clicks a tab and waits for its page to fade in: the pages take no clicks meanwhile.
    static void openTab(const JourneyWindow& w, const QString& tab) {
        w.click(w.item("tab-" + tab));
        ASSERT_TRUE(
            JourneyWindow::reach([&] { return !w.item("tabArea")->property("busy").toBool(); }));
        window_finder::settle(w.window());
    }
    // The theme's warning text colour, in either appearance.
    static bool warningColour(const QColor& c) {
        const Theme::Row* warn = Theme::row(u"warnText");
        return c == QColor::fromRgb(warn->light) || c == QColor::fromRgb(warn->dark);
    }
    // The page of the tab on show, once its fade has settled.
    static QQuickItem* page(const JourneyWindow& w) {
        QQuickItem* page = nullptr;
        JourneyWindow::reach([&] {
            QQuickItem* content = w.item("tabContent");
            page = content ? qvariant_cast<QQuickItem*>(content->property("item")) : nullptr;
            return page != nullptr;
        });
        return page;
    }

    TimersDouble timers;
    platform::ServiceManagerDouble services;
};

TEST_F(AboutJourney, TheVersionLineUnlocksByItsNumberOfClicks) {
    const struct {
        int clicks;
        AppMode mode;
        bool unlocked;
    } cases[] = {
        {3, AppMode::standard, false},  {4, AppMode::advanced, true},
        {5, AppMode::advanced, true},   {6, AppMode::standard, false},
        {7, AppMode::standard, false},  {8, AppMode::pro, true},
        {9, AppMode::pro, true},        {10, AppMode::pro, true},
        {11, AppMode::standard, false},
    };
    for (const auto& c : cases) {
        testing_support::clearBase();
        Model model;
        JourneyWindow w(model);
        ASSERT_TRUE(w.shown());
        openTab(w, "about");
        clickVersionLine(w, c.clicks);
        EXPECT_EQ(model.mode(), c.mode) << c.clicks;
        EXPECT_EQ(model.modeUnlocked(), c.unlocked) << c.clicks;
        EXPECT_EQ(State::get("modeUnlocked"), c.unlocked ? "1" : "") << c.clicks;
        w.close();
        EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
    }
}

TEST_F(AboutJourney, UnlockingShowsTheModeRowInPlaceOfTheHint) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    openTab(w, "about");
    w.click(w.item("chip-advanced"));
    EXPECT_NE(w.item("modeHint"), nullptr);
    EXPECT_EQ(w.item("modeRow"), nullptr);
    // Before labels were ever applied there is nothing to reset.
    EXPECT_EQ(w.item("reset"), nullptr);
    EXPECT_NE(w.item("uninstall"), nullptr);

    w.click(w.item("chip-dovane"));
    clickVersionLine(w, 4);
    ASSERT_EQ(model.mode(), AppMode::advanced);
    w.click(w.item("chip-advanced"));
    EXPECT_EQ(w.item("modeHint"), nullptr);
    ASSERT_NE(w.item("modeRow"), nullptr);
    // The row changes the mode from now on.
    w.click(w.item("option-pro"));
    EXPECT_EQ(model.mode(), AppMode::pro);
    EXPECT_EQ(State::get("mode"), "pro");
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST_F(AboutJourney, TheAccessRowShowsADenialAsAWarning) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    openTab(w, "about");
    w.click(w.item("chip-access"));
    // Showing the tab asked for the permission anew; the check of the test's mailbox answers.
    ASSERT_TRUE(JourneyWindow::reach([&] { return w.item("accessRow") != nullptr; }));
    model.health()->setAutomation(AutomationAccess::denied);
    wf::settle(w.window());
    QQuickItem* value = wf::first(w.item("accessRow"), "value");
    EXPECT_EQ(value->property("text").toString(), "denied by the system");
    QQuickItem* key = wf::first(w.item("accessRow"), "key");
    EXPECT_EQ(key->property("text").toString(), "Access to Outlook");
    EXPECT_TRUE(warningColour(value->property("color").value<QColor>()));
    model.health()->setAutomation(AutomationAccess::allowed);
    wf::settle(w.window());
    EXPECT_EQ(value->property("text").toString(), "allowed by the system");
    EXPECT_FALSE(warningColour(value->property("color").value<QColor>()));
    w.close();
}

// The journey of the pro mode: unlocked by clicks from a fresh start, then each tab with its
// side panel slot, the page's column narrowed beside it, and none on the diagnostics page.
TEST_F(AboutJourney, ProModeGivesEveryTabButScanItsSidePanel) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    EXPECT_FALSE(wf::shown(sidePanel(w)));
    openTab(w, "about");
    clickVersionLine(w, 8);
    ASSERT_EQ(model.mode(), AppMode::pro);
    wf::settle(w.window());
    EXPECT_EQ(w.window().width(), 1180);

    const struct {
        const char* tab;
        const char* panel;
    } tabs[] = {{"automation", "ProLabelsPanel"},
                {"export", "ProExportPanel"},
                {"cleanup", "ProCleanupPanel"},
                {"history", "ProHistoryPanel"},
                {"about", "ProAboutNav"}};
    for (const auto& t : tabs) {
        openTab(w, t.tab);
        ASSERT_TRUE(JourneyWindow::reach([&] {
            QQuickItem* panel = sidePanel(w);
            return wf::shown(panel) && wf::first(panel, t.panel) != nullptr;
        })) << t.tab;
        QQuickItem* panel = sidePanel(w);
        EXPECT_EQ(panel->width(), 330) << t.tab;
        // 80 between the panel and the edge of the tabs' area.
        QQuickItem* area = w.item("tabArea");
        EXPECT_EQ(panel->mapToScene({panel->width(), 0}).x(),
                  area->mapToScene({area->width(), 0}).x() - 80)
            << t.tab;
        QQuickItem* shownPage = page(w);
        ASSERT_NE(shownPage, nullptr);
        if (shownPage->property("proSide").isValid()) {
            EXPECT_EQ(shownPage->property("rightPadding").toReal(), 28) << t.tab;
            EXPECT_EQ(shownPage->property("leftPadding").toReal(), 80) << t.tab;
        }
    }

    // The section list of the about tab's panel chooses the section; the header has no chips.
    EXPECT_EQ(w.item("chip-privacy"), nullptr);
    w.click(w.item("section-privacy"));
    EXPECT_EQ(model.aboutSection(), AboutSection::privacy);
    ASSERT_TRUE(JourneyWindow::reach([&] { return w.item("privacySection") != nullptr; }));
    EXPECT_EQ(wf::showing(w.item("privacySection"), "Nothing leaves this computer.").size(), 1);

    // The diagnostics page has no side panel and the full margin; a report starts.
    w.click(w.item("section-dovane"));
    w.click(w.item("diagnostics"));
    EXPECT_EQ(model.homePage(), HomePage::diagnosis);
    ASSERT_TRUE(JourneyWindow::reach([&] { return !wf::shown(sidePanel(w)); }));
    EXPECT_TRUE(model.health()->diagBusy() || !model.health()->diagText().isEmpty());

    // The scan tab shows the overview alone.
    openTab(w, "scan");
    ASSERT_TRUE(JourneyWindow::reach([&] { return page(w)->objectName() == "ProOverview"; }));
    EXPECT_FALSE(wf::shown(sidePanel(w)));
    JourneyWindow::reach([&] { return !model.health()->diagBusy(); });
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST_F(AboutJourney, OutsideTheProModeColumnsKeepBothMargins) {
    Model model;
    model.setMode(AppMode::advanced);
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    for (const char* tab : {"history", "about", "export"}) {
        openTab(w, tab);
        QQuickItem* shownPage = nullptr;
        ASSERT_TRUE(JourneyWindow::reach([&] {
            shownPage = page(w);
            return shownPage && shownPage->objectName() != "StartView";
        }));
        EXPECT_EQ(shownPage->property("rightPadding").toReal(), 80) << tab;
        EXPECT_FALSE(wf::shown(sidePanel(w))) << tab;
    }
    w.close();
}

// After a reset the advanced section shows at once what the reset left: no free-space permission,
// the working modes locked again, nothing to reset.
TEST_F(AboutJourney, AResetShowsWhatItLeftAtOnce) {
    for (const char* key : {"cleanupOn", "modeUnlocked"})
        ASSERT_TRUE(State::set(key, "1"));
    ASSERT_TRUE(State::set("firstRun", "2026-03-01 10:00"));
    ASSERT_TRUE(State::set("mode", "advanced"));
    platform::AlertsDouble alerts;
    alerts.script.push_back({0, {}}); // "Reset settings"
    Model model;
    model.health()->refreshStatus(); // as the program's start does
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    openTab(w, "about");
    w.click(w.item("chip-advanced"));
    EXPECT_EQ(w.item("permState")->property("text").toString(), "Allowed");
    EXPECT_NE(w.item("modeRow"), nullptr);
    ASSERT_NE(w.item("reset"), nullptr);
    w.click(w.item("reset"));
    ASSERT_TRUE(JourneyWindow::reach([&] { return w.item("modeHint") != nullptr; }));
    wf::settle(w.window());
    EXPECT_EQ(w.item("permState")->property("text").toString(), "Not allowed");
    EXPECT_EQ(w.item("reset"), nullptr);
    EXPECT_EQ(model.mode(), AppMode::standard);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

// The diagnostics page as a new user meets it: opened from the about tab on a fresh base folder,
// its report arrives into a box of its own, every button reads whole, and the note of the log
// export stands beside its button. The logs go to the home folder, which has no desktop folder.
TEST_F(AboutJourney, DiagnosticsFromAboutShowsItsReportWhole) {
    for (const AppMode mode : {AppMode::standard, AppMode::pro}) {
        SCOPED_TRACE(rawValue(mode).toStdString());
        testing_support::clearBase();
        const QString home = testing_support::baseDir() + "/home";
        ASSERT_TRUE(QDir().mkpath(home));
        platform::HomeFolderDouble realHome{home};
        const EnvOverride homeVariable("HOME", home.toStdString());
        const EnvOverride configVariable("XDG_CONFIG_HOME", std::nullopt);
        platform::WorkspaceDouble workspace;
        Model model;
        model.setMode(mode);
        JourneyWindow w(model);
        ASSERT_TRUE(w.shown());
        openTab(w, "about");
        w.click(w.item("diagnostics"));
        ASSERT_TRUE(JourneyWindow::reach(
            [&] { return !model.health()->diagBusy() && !model.health()->diagText().isEmpty(); }));
        wf::settle(w.window());

        QQuickItem* box = w.item("reportBox");
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->height(), 100);
        EXPECT_EQ(w.item("reportText")->property("text").toString(), model.health()->diagText());
        for (const char* name : {"generate", "copy", "support", "logs"}) {
            QQuickItem* button = w.item(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_GE(button->width(), button->implicitWidth()) << name;
        }

        w.click(w.item("logs"));
        ASSERT_TRUE(JourneyWindow::reach([&] { return wf::shown(w.item("logsNote")); }));
        wf::settle(w.window());
        QQuickItem* logs = w.item("logs");
        QQuickItem* note = w.item("logsNote");
        EXPECT_EQ(note->property("text").toString(), "The log file is in your home folder.");
        EXPECT_GE(note->mapToScene({0, 0}).x(), logs->mapToScene({logs->width(), 0}).x());
        EXPECT_GE(note->width(), note->implicitWidth());
        const QStringList written = QDir(home).entryList({"Dovane-Jurnale-*.txt"}, QDir::Files);
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(workspace.revealed, QList<QStringList>{{home + "/" + written[0]}});
        w.close();
        EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
    }
}

} // namespace
