/*
 * Tests the list of issues on screen and the row model behind it. A test puts the model into a
 * state, calls buildAttention() to turn that state into items, and then reads the rows and buttons
 * that the QML views drew. Two views stand in one scene, one showing the model's full list and one
 * a list with an item hidden, so both can be compared for the same state. The last test presses
 * the buttons and follows each to its effect on the model, the alerts or the open panel.
 */
#include "model/AttnOps.h"
#include "platform/AlertsDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/RunningAppsDouble.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/ui/ScreenScene.h"
#include "ui/start/AttentionRows.h"

#include <QAbstractItemModelTester>

namespace {

// The first view is given no items and falls back on the model's own list; the second gets `rows`,
// which leaves out "noscan". The object names are what the helpers below search by.
const char* kScene = R"(
import QtQuick
import Dovane.Ui
Item {
    property alias filtered: filtered
    property alias all: all
    AttentionRows { id: rows; model: Model; hidden: ["noscan"] }
    Column {
        width: parent.width
        spacing: 20
        IssuesView { id: all; objectName: "all"; width: parent.width }
        IssuesView { id: filtered; objectName: "filtered"; width: parent.width; items: rows }
    }
}
)";

class Issues : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        show(kScene, 900, 700);
        // Set so that a test starts with no issue about access; those that want one bring it about
        // themselves.
        model->health()->setAutomation(AutomationAccess::allowed);
    }
    // The rows an attention list shows, by item id.
    QStringList rowIds(const char* list) {
        settle();
        QStringList ids;
        auto* view = find(list);
        for (QQuickItem* child : view->childItems()) {
            const QString name = child->objectName();
            // The view can have children that are not rows, so only names with the prefix count.
            // The prefix is six characters long: "issue-paused" gives "paused".
            if (name.startsWith("issue-")) ids << name.mid(6);
        }
        return ids;
    }
    QQuickItem* rowOf(const char* list, const QString& id) {
        settle();
        // Searched inside the named list, because both views can hold a row with the same id.
        return find("issue-" + id, find(list));
    }
    // The visible buttons of a row, by title, in their order on screen.
    QStringList buttons(QQuickItem* row) {
        // A marker instead of an empty list, so that a missing row cannot pass a check that a row
        // has no buttons.
        if (!row) return {"(no row)"};
        QList<QQuickItem*> found;
        for (QQuickItem* item : itemsUnder(row))
            if ((item->objectName() == "action" || item->objectName().startsWith("more-")) &&
                item->isVisible())
                found << item;
        // The item tree need not follow the order on screen. The x values are relative to the
        // parent, so this holds for buttons laid out side by side in the same one.
        std::sort(found.begin(), found.end(),
                  [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
        QStringList titles;
        for (QQuickItem* b : found)
            titles << b->property("text").toString();
        return titles;
    }
    // Matches the title and the object name together, so a text item with the same wording is not
    // taken for a button. Null when the row or the button is absent.
    QQuickItem* button(QQuickItem* row, const QString& title) {
        if (!row) return nullptr;
        for (QQuickItem* item : itemsUnder(row))
            if (item->isVisible() && item->property("text").toString() == title &&
                (item->objectName() == "action" || item->objectName().startsWith("more-")))
                return item;
        return nullptr;
    }
    // Both parts are set: an export the model remembers, and the state saying that it can no
    // longer be found.
    void missingExport() {
        model->exports()->setLastExport(
            {"2026-03-10 10:00", 10, "Documents", "/x/Dovane-Export/", true, {}});
        model->exports()->setExportState(ExportState::of(ExportState::Kind::missing));
    }
    void noScanSinceTenDays() {
        Model::StatusInfo status;
        status.sched = Sched::off;
        // Measured against the fake clock, 14 March 09:30, this is ten days and half an hour ago.
        // With the schedule off, that is what brings up the "noscan" item.
        status.firstRun = "2026-03-04 09:00";
        model->health()->setStatus(status);
    }

    // The time is fixed so that ages computed from the dates in the tests do not drift with the
    // day they are run. As members, the clock and the doubles exist before SetUp shows the scene.
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    platform::ServiceManagerDouble services;
    platform::AlertsDouble alerts;
    platform::OpenPanelDouble panel;
    platform::RunningAppsDouble apps; // the mail client is not installed
};

TEST_F(Issues, EmptyListDrawsNothing) {
    model->health()->buildAttention();
    EXPECT_TRUE(rowIds("all").isEmpty());
    // The height counts as well as the rows: an empty view must not take up space in the column
    // around it.
    EXPECT_EQ(find("all")->height(), 0);
}

TEST_F(Issues, RowsWithAndWithoutButtons) {
    missingExport();
    // The export was made missing first, yet the refusal is expected on top: the order comes from
    // buildAttention(), not from the order in which the state was set.
    model->health()->setStatus([] {
        Model::StatusInfo s;
        s.sched = Sched::h1;
        s.skipReason = "automation";
        return s;
    }());
    model->health()->buildAttention();
    EXPECT_EQ(rowIds("all"), (QStringList{"automation", "expMissing"}));
    // A refusal has no action: no button at all.
    EXPECT_TRUE(buttons(rowOf("all", "automation")).isEmpty());
    // The main button first, then the further ones in the list's order.
    EXPECT_EQ(buttons(rowOf("all", "expMissing")),
              (QStringList{"Choose location", "Export again", "Ignore"}));
    EXPECT_TRUE(rowOf("all", "automation")->property("text").toString().contains("DV-103"));
}

TEST_F(Issues, AnItemWhoseOperationIsNotBuiltHasNoButton) {
    // The table of operations decides: an empty entry leaves the item without its button.
    AttnOps ops = attnOps();
    ops.relocateExport = nullptr;
    ops.startExport = nullptr;
    missingExport();
    model->health()->buildAttention(ops);
    EXPECT_EQ(buttons(rowOf("all", "expMissing")), QStringList{"Ignore"});
}

TEST_F(Issues, LongTextsWrapAndTheRowGrows) {
    missingExport();
    model->health()->buildAttention();
    QQuickItem* row = rowOf("all", "expMissing");
    // Taken by value at the full width of 900, before the scene is narrowed to 420; the same row
    // is measured again afterwards.
    const qreal oneLine = row->height();
    root->setWidth(420);
    settle();
    QQuickItem* text = find("text", row);
    EXPECT_GT(row->height(), oneLine);
    // Growing alone would not prove that the text is readable, so the text must also be uncut and
    // span more than one line.
    EXPECT_EQ(text->property("truncated").toBool(), false);
    EXPECT_GT(text->property("lineCount").toInt(), 1);
}

TEST_F(Issues, TheGivenListIsShownAsItIs) {
    noScanSinceTenDays();
    missingExport();
    model->health()->buildAttention();
    EXPECT_EQ(rowIds("all"), (QStringList{"noscan", "expMissing"}));
    EXPECT_EQ(rowIds("filtered"), QStringList{"expMissing"});
}

TEST_F(Issues, RowsFollowTheModelInPlace) {
    AttentionRows rows;
    // Follows the signals of the row model through every change below and aborts the run at the
    // first one that contradicts its contents.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.setModel(model.get());
    EXPECT_EQ(rows.rowCount(), 0);
    missingExport();
    model->health()->buildAttention();
    ASSERT_EQ(rows.rowCount(), 1);
    // A persistent index moves along with its row and turns invalid when the row is removed or the
    // model reset, which an ordinary index would not reveal.
    const QPersistentModelIndex kept = rows.index(0);
    PausedExport paused;
    paused.n = 1500;
    model->exportRun()->setPaused(paused);
    model->health()->buildAttention();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.data(rows.index(0), AttentionRows::ItemIdRole).toString(), "paused");
    EXPECT_EQ(rows.data(rows.index(0), AttentionRows::TextRole).toString(),
              "An export is paused (1,500 messages saved).");
    EXPECT_EQ(kept.row(), 1); // the export's row moved down, it was not rebuilt
    // Hiding works on the rows already present, without another buildAttention(): of the two items
    // one stays.
    rows.setHidden({"paused"});
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_FALSE(rows.run("paused")); // a hidden item is not run either
    // Both causes are taken away, the paused export and the missing one, so the rebuilt list is
    // empty regardless of what is hidden.
    model->exportRun()->setPaused(std::nullopt);
    model->exports()->setExportState(ExportState::of(ExportState::Kind::ok));
    model->health()->buildAttention();
    EXPECT_EQ(rows.rowCount(), 0);
}

// Every button the real model's list offers, pressed on screen, reaches its operation.
TEST_F(Issues, EachActionRunsOnTheRealModel) {
    PausedExport paused;
    paused.n = 3;
    model->exportRun()->setPaused(paused);
    model->exports()->setOrphans({{"/s/Dovane-Export_a", 10}});
    Model::StatusInfo status;
    status.sched = Sched::h1;
    status.stale = true;
    model->health()->setStatus(status);
    model->health()->buildAttention();
    EXPECT_EQ(rowIds("all"), (QStringList{"paused", "orphans", "stale"}));

    click(button(rowOf("all", "paused"), "Continue the export"));
    EXPECT_EQ(model->step(), Step::exportPaused);

    // The press before left the home step, so the model is brought back and the list rebuilt
    // before the next row is used.
    model->setStep(Step::home);
    model->health()->buildAttention();
    click(button(rowOf("all", "orphans"), "View"));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, model->t("orph.title"));

    click(button(rowOf("all", "stale"), "Save the schedule again"));
    // Saving finishes later than the click returns, so the message is awaited rather than read at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->message().has_value(); }));
    EXPECT_EQ(*model->message(), "Schedule saved.");
    // The action ends with a status refresh; its background part must not undo what follows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->health()->statusRefreshing(); }));

    // The first three issues are cleared before new ones are set: the paused export and the
    // orphans here, and the stale schedule by the fresh status that noScanSinceTenDays() stores.
    model->exportRun()->setPaused(std::nullopt);
    model->exports()->setOrphans({});
    noScanSinceTenDays();
    missingExport();
    model->health()->buildAttention();
    EXPECT_EQ(rowIds("all"), (QStringList{"noscan", "expMissing"}));

    click(button(rowOf("all", "noscan"), "Scan"));
    // The scan starts and stops at once: the mail client is not installed here.
    EXPECT_EQ(model->step(), Step::home);
    EXPECT_TRUE(model->errorText().has_value());

    // Cleared so that the later check after "Export again" cannot be satisfied by the error the
    // scan has just left.
    model->setErrorText(std::nullopt);
    click(button(rowOf("all", "expMissing"), "Choose location"));
    EXPECT_EQ(panel.requests.size(), 1);

    click(button(rowOf("all", "expMissing"), "Export again"));
    EXPECT_TRUE(model->errorText().has_value()); // the export starts with a scan

    // No buildAttention() call follows: the row has to disappear as a result of the action itself.
    click(button(rowOf("all", "expMissing"), "Ignore"));
    EXPECT_EQ(model->exports()->exportState().kind, ExportState::Kind::ignored);
    EXPECT_EQ(rowIds("all"), QStringList{"noscan"});
}

} // namespace
