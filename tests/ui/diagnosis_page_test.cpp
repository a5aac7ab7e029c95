/*
 * Drives the diagnosis page in an 800 by 800 scene by writing to the health model and reading back
 * what the named QML items show. The model's busy flag and report text decide which area is
 * visible (prompt, progress or report box) and which buttons are enabled. After most model changes
 * a test calls settle() before it looks at the items. The timer and pasteboard doubles let a test
 * step time by hand and read what was copied.
 */
#include "foundation/State.h"
#include "model/TimersDouble.h"
#include "platform/PasteboardDouble.h"
#include "tests/ui/ScreenScene.h"

namespace {

class Page : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        // Only the width is bound, so the page keeps its own height. The objectName lets a test
        // reach the page itself, as the support test does to set supportEmail.
        show("import QtQuick\nimport Dovane.Ui\nItem { DiagnosisPage { objectName: \"page\"; "
             "width: parent.width } }\n",
             800, 800);
    }
    QString title(const char* button) { return find(button)->property("text").toString(); }
    bool enabled(const char* button) { return find(button)->isEnabled(); }

    // Both doubles are built with the fixture, so they exist before SetUp() loads the page.
    TimersDouble timers;
    platform::PasteboardDouble pasteboard;
};

TEST_F(Page, FirstVisitHasNothingToCopy) {
    settle();
    EXPECT_TRUE(shown(find("press")));
    EXPECT_FALSE(shown(find("generating")));
    EXPECT_FALSE(shown(find("reportBox")));
    EXPECT_EQ(title("generate"), "Generate");
    EXPECT_TRUE(enabled("generate"));
    EXPECT_FALSE(enabled("copy"));
    EXPECT_FALSE(enabled("support"));
}

TEST_F(Page, GeneratingReplacesTheReportArea) {
    // There is no report text yet, so Copy stays disabled here; with text set below, the same busy
    // flag leaves it enabled.
    model->health()->setDiagBusy(true);
    settle();
    EXPECT_TRUE(shown(find("generating")));
    EXPECT_FALSE(shown(find("press")));
    EXPECT_FALSE(enabled("generate"));
    EXPECT_FALSE(enabled("copy"));

    // Again with a report: Copy and Support act on the previous one meanwhile.
    model->health()->setDiagText("Dovane 3.4.1");
    settle();
    EXPECT_TRUE(shown(find("generating")));
    EXPECT_FALSE(shown(find("reportBox")));
    EXPECT_EQ(title("generate"), "Generate again");
    EXPECT_FALSE(enabled("generate"));
    EXPECT_TRUE(enabled("copy"));
    EXPECT_TRUE(enabled("support"));

    // Only the flag is cleared. The text set above is still in the model, so the box appears
    // without a new report.
    model->health()->setDiagBusy(false);
    settle();
    EXPECT_TRUE(shown(find("reportBox")));
    EXPECT_TRUE(enabled("generate"));
}

TEST_F(Page, GenerateShowsTheModelsReport) {
    settle();
    click(find("generate"));
    // Read before settle(), so the model must already be busy when click() returns.
    EXPECT_TRUE(model->health()->diagBusy());
    settle();
    EXPECT_TRUE(shown(find("generating")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->health()->diagBusy(); }, 10000));
    settle();
    EXPECT_TRUE(shown(find("reportBox")));
    EXPECT_TRUE(find("reportText")->property("text").toString().startsWith("Dovane 3.4.1"));
    EXPECT_EQ(title("generate"), "Generate again");
    EXPECT_TRUE(enabled("copy"));
}

TEST_F(Page, ALongReportScrollsInABoxOf300) {
    QStringList lines;
    // Eighty lines in 300 pixels would leave under 4 pixels each, so the text must overflow and
    // the height must stop at its limit. The short text afterwards proves that 300 is a maximum
    // and not a fixed height.
    for (int i = 0; i < 80; ++i)
        lines << QString("line %1").arg(i);
    model->health()->setDiagText(lines.join('\n'));
    settle();
    EXPECT_EQ(find("reportBox")->height(), 300);
    EXPECT_TRUE(find("reportText")->property("selectByMouse").toBool());
    model->health()->setDiagText("short");
    settle();
    EXPECT_LT(find("reportBox")->height(), 100);
}

TEST_F(Page, CopiedShowsForItsTimeThenCopyAgain) {
    model->health()->setDiagText("report");
    settle();
    click(find("copy"));
    EXPECT_EQ(pasteboard.copied, QStringList{"report"});
    EXPECT_EQ(title("copy"), "Copied ✓");
    // 1799 and then 1 more bracket the change: the label must hold until the last step and turn
    // back exactly at 1800.
    timers.advance(1799);
    EXPECT_EQ(title("copy"), "Copied ✓");
    timers.advance(1);
    EXPECT_EQ(title("copy"), "Copy");
}

TEST_F(Page, TheSupportButtonOrItsNote) {
    settle();
    EXPECT_TRUE(shown(find("support")));
    EXPECT_FALSE(shown(find("noSupport")));
    find("page")->setProperty("supportEmail", QString());
    settle();
    EXPECT_FALSE(shown(find("support")));
    EXPECT_TRUE(shown(find("noSupport")));
    EXPECT_EQ(find("noSupport")->property("text").toString(),
              "Copy the diagnostics and send them to the person who gave you the app.");
}

TEST_F(Page, TheNotesShowWhenSet) {
    settle();
    EXPECT_FALSE(shown(find("logsNote")));
    EXPECT_FALSE(shown(find("mailNote")));
    model->health()->setLogsNote(QString("The log file is on the Desktop."));
    model->health()->setDiagMailNote(QString("Mailed."));
    settle();
    EXPECT_TRUE(shown(find("logsNote")));
    EXPECT_EQ(find("logsNote")->property("text").toString(), "The log file is on the Desktop.");
    EXPECT_TRUE(shown(find("mailNote")));
}

TEST_F(Page, TheDebugSwitchStoresTheModeBeforeTheModelShowsIt) {
    // The lambda runs inside the emit, so each entry is what the store held at that moment. Had
    // the model signalled before storing, the first entry would not be "1".
    QStringList storedAtChange;
    QObject::connect(model->health(), &HealthFlow::debugOnChanged,
                     [&] { storedAtChange << State::get("debug"); });
    settle();
    QQuickItem* toggle = find("debugSwitch");
    EXPECT_FALSE(toggle->property("checked").toBool());
    click(toggle);
    EXPECT_TRUE(model->health()->debugOn());
    EXPECT_TRUE(toggle->property("checked").toBool());
    click(toggle);
    EXPECT_FALSE(model->health()->debugOn());
    // Compared before the last setDebugOn(true), which changes the flag again and would add a
    // third entry.
    EXPECT_EQ(storedAtChange, (QStringList{"1", "0"}));
    // The switch keeps following the model.
    model->health()->setDebugOn(true);
    EXPECT_TRUE(toggle->property("checked").toBool());
}

} // namespace
