// The paused and done screens of an export in a real window on the real model: what the bar
// offers, and that giving up asks first and waits while a continuation is prepared.
#include "platform/AlertsDouble.h"
#include "platform/OffMain.h"
#include "platform/WorkspaceDouble.h"
#include "tests/ui/ScreenScene.h"
#include "tests/ui/WindowFinder.h"

#include <QDir>

namespace {

namespace wf = window_finder;

// The window, the root item and the model come from the base class. Each test fills the model
// first, then loads one view with show(), and calls settle() after a change so that the items it
// looks up match the new state.
class ExportRunScreens : public ScreenScene {
protected:
    // Fails a test whose background work has not ended ten seconds after it, instead of letting
    // that work run on into the next test.
    void TearDown() override { EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(10))); }

    // The bar's button on `side` ("left" or "right").
    QQuickItem* barButton(const QString& side) const {
        // A side without a slot ends in the empty list below, so the result is null. The done
        // screen's test relies on this to tell that a button is absent.
        QQuickItem* slot = wf::first(wf::first(root.get(), "bar"), side);
        // Only direct children of the slot are tried, and the first match wins. inherits() also
        // accepts subclasses, so a styled button type is found too.
        for (QQuickItem* i : slot ? slot->childItems() : QList<QQuickItem*>{})
            if (i->inherits("QQuickAbstractButton")) return i;
        return nullptr;
    }
};

// One paused export goes through three stages: the question is cancelled, the buttons are blocked
// while resuming, then the question is confirmed. The running count in alerts.shown tells whether
// a click got as far as asking.
TEST_F(ExportRunScreens, GivingUpAsksFirstAndNothingRunsWhileAContinuationIsPrepared) {
    platform::AlertsDouble alerts;
    PausedExport p;
    p.name = "Dovane-Export_2026-03-14_0930";
    p.n = 3;
    p.reason = "copy";
    model->exportRun()->setPaused(p);
    model->setStep(Step::exportPaused);
    show("import QtQuick\nimport Dovane.Ui\nExportPausedView { width: 900; height: 600 }");
    settle();
    EXPECT_EQ(wf::first(root.get(), "finish"), nullptr); // everything is saved: only the copy waits

    QQuickItem* giveUp = barButton("left");
    ASSERT_NE(giveUp, nullptr);
    EXPECT_EQ(giveUp->property("text"), "Give up and delete");
    click(giveUp);
    ASSERT_EQ(alerts.shown.size(), 1);
    ASSERT_TRUE(alerts.answer({1, {}})); // Cancel
    EXPECT_TRUE(model->exportRun()->paused().has_value());

    // Resuming is set by hand, which holds the screen in the short state between the request to
    // continue and the copy itself.
    model->exportRun()->setResuming(true);
    settle();
    QQuickItem* go = barButton("right");
    EXPECT_EQ(go->property("text"), "…");
    EXPECT_FALSE(go->isEnabled());
    EXPECT_FALSE(barButton("left")->isEnabled());
    // Neither the mouse nor the keyboard may get through: the count stays at 1, the question
    // already cancelled, and the step does not change.
    click(barButton("left"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(model->step(), Step::exportPaused);

    // The block lifts with the flag. The same button asks a second time, and answer 0 now drops
    // the paused export and leads home.
    model->exportRun()->setResuming(false);
    settle();
    click(barButton("left"));
    ASSERT_EQ(alerts.shown.size(), 2);
    ASSERT_TRUE(alerts.answer({0, {}}));
    EXPECT_FALSE(model->exportRun()->paused().has_value());
    EXPECT_EQ(model->step(), Step::home);
}

TEST_F(ExportRunScreens, TheNameFieldShowsItsPlaceholderUntilANameIsTyped) {
    const Dest documents{"documents",          DestKind::documents,  "dest.documents",
                         "dest.documents.sub", "/nowhere/Documents", "folder"};
    // The list is set before the id, so the id names a destination that is already there when the
    // view loads.
    model->exportRun()->setDests({documents});
    model->exportRun()->setDestId("documents");
    model->setStep(Step::exportWhere);
    show("import QtQuick\nimport Dovane.Ui\nExportWhereView { width: 820; height: 700 }");
    settle();
    QQuickItem* field = wf::first(root.get(), "name");
    ASSERT_NE(field, nullptr);
    QQuickItem* placeholder = wf::first(field, "placeholder");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->property("text"), "e.g. Project X");
    // A width above zero shows that the text was laid out, which the text property alone would not
    // tell.
    EXPECT_GT(placeholder->property("contentWidth").toReal(), 0);
    click(field);
    // The key is sent without Shift, so the model receives a lower-case "p".
    QTest::keyClick(&window, Qt::Key_P);
    settle();
    EXPECT_EQ(model->exportRun()->exportLabel(), "p");
    EXPECT_FALSE(shown(placeholder));
    // Deleting the one letter empties the field again, and the placeholder has to come back.
    QTest::keyClick(&window, Qt::Key_Backspace);
    settle();
    EXPECT_TRUE(wf::shown(placeholder));
}

TEST_F(ExportRunScreens, TheDoneBarShowsTheFolderOnlyWhenThereIsOne) {
    platform::WorkspaceDouble workspace;
    // A failed result has no destination, only the path where the files were kept, so there is no
    // folder to show and no archive to open.
    ExportResult failed;
    failed.errorKey = "exp.failed";
    failed.keptPath = "/tmp/staging/Dovane-Export_2026-03-14_0930";
    model->exportRun()->setExportResult(failed);
    model->setStep(Step::exportDone);
    show("import QtQuick\nimport Dovane.Ui\nExportDoneView { width: 900; height: 600 }");
    settle();
    EXPECT_EQ(barButton("left"), nullptr); // "Done" alone
    EXPECT_EQ(wf::first(root.get(), "kept")->property("text"), failed.keptPath);
    EXPECT_EQ(wf::first(root.get(), "archive"), nullptr);

    ExportResult ok;
    ok.ok = true;
    ok.files = 2;
    ok.dest = testing_support::baseDir() + "/Dest/Dovane-Export_2026-03-14_0930";
    // The result is replaced under the open view, so this also checks that the screen follows the
    // model without being loaded again.
    model->exportRun()->setExportResult(ok);
    settle();
    QQuickItem* archive = wf::first(root.get(), "archive");
    ASSERT_NE(archive, nullptr);
    // Records what the first callback is given. A missing value is noted as "-", so it cannot be
    // mistaken for the path of the export.
    QStringList opened;
    model->setArchiveDoor(
        {[&](const std::optional<QString>& r) { opened << r.value_or("-"); }, {}, {}});
    click(archive);
    EXPECT_EQ(opened, QStringList{ok.dest}); // the archive window on this export
    QQuickItem* showFolder = barButton("left");
    ASSERT_NE(showFolder, nullptr);
    click(showFolder);
    // One request holding one path: a second click or an extra path would change the nested list.
    EXPECT_EQ(workspace.revealed, QList<QStringList>{{ok.dest}});
    click(barButton("right"));
    EXPECT_EQ(model->step(), Step::home);
}

TEST_F(ExportRunScreens, ShowingTheExportSaysSoWhenNoFileManagerOpens) {
    platform::WorkspaceDouble workspace;
    workspace.works = false;
    ExportResult ok;
    ok.ok = true;
    ok.files = 2;
    ok.dest = testing_support::baseDir() + "/Dest/Dovane-Export_2026-03-14_0930";
    model->exportRun()->setExportResult(ok);
    model->setStep(Step::exportDone);
    show("import QtQuick\nimport Dovane.Ui\nExportDoneView { width: 900; height: 600 }");
    settle();
    // Looked up before the click, so the banner found later can only come from the failed attempt.
    EXPECT_EQ(wf::first(root.get(), "errorBanner"), nullptr);
    click(barButton("left"));
    settle();
    QQuickItem* banner = wf::first(root.get(), "errorBanner");
    ASSERT_NE(banner, nullptr);
    // The message carries the full path, so the user can still find the folder by hand.
    EXPECT_EQ(banner->property("text").toString(),
              "The file manager could not be opened. The place is: " + ok.dest);
}

} // namespace
