// The pro mode's dashboard after a real export, in the main window on the real model and the
// real stand-in engine: an export made through the export tab, then the export panel selecting
// it with working actions, the history panel and the overview showing its line.
#include "platform/WorkspaceDouble.h"
#include "tests/support/EventWait.h"
#include "tests/ui/ExportSteps.h"

namespace {

namespace wf = window_finder;

class ProJourney : public ExportJourneyFixture {
protected:
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : ""; }

    platform::WorkspaceDouble workspace_;
};

TEST_F(ProJourney, TheNewExportShowsInEveryPanel) {
    Model model;
    model.setMode(AppMode::pro);
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ASSERT_NE(w.item("ProOverview"), nullptr);

    // Export the Inbox to a folder of the user's.
    w.click(w.item("tab-export"));
    EXPECT_EQ(w.item("exportCard"), nullptr); // no export yet: the panel is empty
    w.click(w.button(model.t("exp.choose")));
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportPick; }))
        << model.errorText().value_or("").toStdString();
    ASSERT_TRUE(w.reach([&] { return !model.exportRun()->yearsReading(); }));
    wf::settle(w.window());
    w.click(w.item("none"));
    QQuickItem* inbox = nullptr;
    for (QQuickItem* row : wf::named(w.content(), "folderRow"))
        if (text(wf::first(row, "folderTitle")) == "Inbox") inbox = row;
    ASSERT_NE(inbox, nullptr);
    w.click(wf::first(inbox, "check"));
    w.click(w.item("start"));
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportWhere; }))
        << model.errorText().value_or("").toStdString();
    wf::settle(w.window());
    w.click(w.item("otherRow"));
    ASSERT_TRUE(w.reach([&] { return w.item("start")->isEnabled(); }));
    w.click(w.item("start"));
    ASSERT_TRUE(w.reach([&] { return model.step() == Step::exportDone; }))
        << model.errorText().value_or("").toStdString();
    const QString folder = model.exportRun()->exportResult().dest;
    wf::settle(w.window());
    w.click(w.button(model.t("nav.done")));
    ASSERT_EQ(model.step(), Step::home);

    // The export tab: its row is selected and the panel shows it with its actions.
    w.click(w.item("tab-export"));
    ASSERT_TRUE(w.reach([&] { return w.item("exportCard") != nullptr; }));
    QQuickItem* card = w.item("exportCard");
    EXPECT_EQ(text(wf::first(card, "at")), model.exports()->lastExport().at);
    EXPECT_EQ(text(wf::first(wf::first(card, "messages"), "value")), "3 messages");
    const QList<QQuickItem*> rows = wf::named(w.content(), "proRow");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first()->property("selected").toBool());
    QQuickItem* open = wf::first(card, "action_exp.openFolder");
    ASSERT_NE(open, nullptr);
    w.click(open);
    ASSERT_TRUE(w.reach([&] { return !workspace_.opened.isEmpty(); }));
    EXPECT_TRUE(workspace_.opened.first().startsWith(folder.left(folder.size() - 1)))
        << workspace_.opened.first().toStdString();
    w.click(rows.first());
    EXPECT_EQ(model.proExportRoot(), model.exports()->lastExport().root);

    // The history tab's panel: the export line, the newest one.
    w.click(w.item("tab-history"));
    ASSERT_TRUE(w.reach([&] { return text(w.item("kind")) == "Export"; }));
    EXPECT_EQ(text(wf::first(w.item("status"), "value")), "Verified");
    ASSERT_NE(w.item("links"), nullptr);

    // The overview: the export card and the export line among the recent rows.
    w.click(w.item("tab-scan"));
    ASSERT_TRUE(w.reach([&] { return w.item("card_export") != nullptr; }));
    EXPECT_EQ(w.item("card_export")->property("big").toString(), "3");
    EXPECT_EQ(w.item("card_export")->property("dot").toString(), "ok");
    ASSERT_TRUE(w.reach([&] {
        const QList<QQuickItem*> recent = wf::named(w.content(), "recentRow");
        return !recent.isEmpty() &&
               text(wf::first(recent.first(), "rowText")).contains("3 messages");
    }));
    // The page's fade-in takes no clicks.
    testing_support::runEventsFor(600);
    wf::settle(w.window());
    w.click(wf::named(w.content(), "recentRow").first());
    EXPECT_EQ(model.tab(), NavTab::history);
    EXPECT_FALSE(model.proHistId().isEmpty());

    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
