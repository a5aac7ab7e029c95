// While an export reports its progress, the home view keeps every row and button it drew: the
// screens' adapters follow only what they read, and a tick changes the progress alone.
#include "foundation/Paths.h"
#include "model/PhasePost.h"
#include "platform/AlertsDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/OpenPanelDouble.h"
#include "platform/RunningAppsDouble.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/ui/ScreenScene.h"
#include "ui/exports/ExportList.h"
#include "ui/home/ActionBarState.h"
#include "ui/home/HomeState.h"
#include "ui/start/AttentionRows.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

using testing_support::writeFile;

// Every signal by which a list model tells its views to make, drop or redo rows.
class RowChanges {
public:
    explicit RowChanges(QAbstractItemModel* rows)
        : inserted_(rows, &QAbstractItemModel::rowsInserted),
          removed_(rows, &QAbstractItemModel::rowsRemoved),
          moved_(rows, &QAbstractItemModel::rowsMoved),
          reset_(rows, &QAbstractItemModel::modelReset),
          layout_(rows, &QAbstractItemModel::layoutChanged),
          data_(rows, &QAbstractItemModel::dataChanged) {}

    qsizetype count() const {
        return inserted_.count() + removed_.count() + moved_.count() + reset_.count() +
               layout_.count() + data_.count();
    }

private:
    QSignalSpy inserted_, removed_, moved_, reset_, layout_, data_;
};

class ProgressTicks : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        model->setMode(AppMode::advanced);
        model->setTab(NavTab::exportTab);
        // The last export is missing, which the attention list reports; two earlier ones.
        model->exports()->setLastExport(
            {"2026-03-10 10:00", 10, "Documents", "/x/Dovane-Export/", true, {"Work"}});
        model->exports()->setExportState(ExportState::of(ExportState::Kind::missing));
        model->exports()->setEarlierExports(
            {{"2026-03-05 09:00", 20, "Stick", "/x/B/", true, {"Work"}},
             {"2026-03-01 09:00", 30, "Stick", "/x/C/", false, {"Work"}}});
        model->health()->setAutomation(AutomationAccess::allowed);
        model->health()->buildAttention();
        show("import QtQuick\nimport Dovane.Ui\nHomeView {}", 900, 1200);
        settle();
    }

    // The drawn rows and buttons whose replacement would mean a rebuild.
    QList<QPointer<QQuickItem>> drawn() {
        QList<QPointer<QQuickItem>> out;
        for (QQuickItem* item : itemsUnder(root.get())) {
            const QString name = item->objectName();
            if (name.startsWith("issue-") || name.startsWith("slot")) out << item;
        }
        if (QQuickItem* list = find("list"))
            for (QQuickItem* row : list->childItems())
                if (row->inherits("QQuickLoader")) out << row; // one per export
        return out;
    }

    // One tick of the engine's progress file, read as the poll reads it.
    void tick(int done) {
        writeFile(Paths::progress(), "P\t" + QByteArray::number(done) + "\t100\tmesajul " +
                                         QByteArray::number(done) + '\n');
        model->pollProgress();
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    platform::ServiceManagerDouble services;
    platform::AlertsDouble alerts;
    platform::OpenPanelDouble panel;
    platform::RunningAppsDouble apps;
};

TEST_F(ProgressTicks, RebuildNoAttentionRowActionSlotOrExportRow) {
    QQuickItem* issues = find("IssuesView");
    ASSERT_TRUE(issues);
    auto* attention = issues->property("shown").value<AttentionRows*>();
    auto* exports = root->findChild<ExportList*>(QStringLiteral("entries"));
    auto* bar = root->findChild<ActionBarState*>();
    auto* homeState = root->findChild<HomeState*>();
    ASSERT_TRUE(attention && exports && bar && homeState);
    ASSERT_EQ(attention->count(), 1);
    ASSERT_EQ(exports->count(), 3);
    const QList<QPointer<QQuickItem>> before = drawn();
    // One attention row, the export tab's two slots, three export rows.
    ASSERT_EQ(before.size(), 6);

    RowChanges attentionRows(attention);
    RowChanges exportRows(exports);
    QSignalSpy slotReads(bar, &ActionBarState::stateChanged);
    QSignalSpy homeReads(homeState, &HomeState::stateChanged);
    QSignalSpy progress(model.get(), &Model::progressChanged);

    const QPointer<Model> shown(model.get());
    for (int done = 1; done <= 30; ++done) {
        tick(done);
        PhasePost::progress(shown, done / 100.0); // as finishing reports it
        if (done % 10 == 0) settle();
    }
    settle();

    EXPECT_EQ(model->progress(), 0.3);
    EXPECT_EQ(model->progressLabel(), "mesajul 30");
    EXPECT_GE(progress.count(), 30);
    EXPECT_EQ(attentionRows.count(), 0);
    EXPECT_EQ(exportRows.count(), 0);
    EXPECT_EQ(slotReads.count(), 0);
    EXPECT_EQ(homeReads.count(), 0);
    EXPECT_EQ(drawn(), before); // the same items, none made anew
}

TEST_F(ProgressTicks, WhatTheRowsReadStillRedrawsThem) {
    // The counterpart: a change of what a row shows does reach it, in place.
    auto* exports = root->findChild<ExportList*>(QStringLiteral("entries"));
    ASSERT_TRUE(exports);
    const QList<QPointer<QQuickItem>> before = drawn();
    RowChanges exportRows(exports);
    model->exports()->setEarlierVerify({{"/x/B/", 0.5}});
    settle();
    EXPECT_GE(exportRows.count(), 1);
    EXPECT_EQ(drawn(), before);

    auto* bar = root->findChild<ActionBarState*>();
    ASSERT_TRUE(bar);
    QSignalSpy slotReads(bar, &ActionBarState::stateChanged);
    model->setTab(NavTab::history);
    EXPECT_GE(slotReads.count(), 1);
}

} // namespace
