#pragma once
// The free-space screens as a user goes through them in a journey window, after an export of the
// work account's Inbox: deleting turned on with its consent, both checks, Choose, and the removal
// of every chosen message; over the exports' fixture with a Gmail account whose Inbox the test
// fills.
#include "freespace/CleanupModel.h"
#include "platform/AlertsDouble.h"
#include "tests/ui/ExportSteps.h"

class FreeJourneyFixture : public ExportJourneyFixture {
protected:
    void SetUp() override {
        ExportJourneyFixture::SetUp();
        fx::account("work", "Lucru", "imap", "imap.gmail.com");
        QDir(fx::root() + "/work/cur").removeRecursively();
    }

    QStringList alertTitles() const {
        QStringList out;
        for (const platform::Alert& a : alerts_.shown)
            out << a.title;
        return out;
    }

    platform::AlertsDouble alerts_;
};

namespace free_steps {

inline bool showing(const JourneyWindow& w, const QString& name) {
    const QQuickItem* item = w.item(name);
    return item && item->isVisible();
}

inline QString text(const JourneyWindow& w, const QString& name) {
    const QQuickItem* item = w.item(name);
    return item ? item->property("text").toString() : QString();
}

// The Inbox exported through the export screens, left at the done screen; the export's folder,
// with its closing slash.
inline void exportInbox(const JourneyWindow& w, const Model& model, QString& root) {
    ASSERT_NO_FATAL_FAILURE(export_steps::openChoice(w, model));
    ASSERT_NO_FATAL_FAILURE(export_steps::tickOnly(w, "Inbox"));
    ASSERT_NO_FATAL_FAILURE(export_steps::chooseOtherPlace(w, model));
    ASSERT_NO_FATAL_FAILURE(export_steps::runToDone(w, model));
    root = model.exportRun()->exportResult().dest;
    if (!root.endsWith(u'/')) root += u'/';
}

// On the free-space tab with deleting off: the consent ticked and the question answered yes.
inline void turnOnDeleting(const JourneyWindow& w, platform::AlertsDouble& alerts) {
    ASSERT_NO_FATAL_FAILURE(w.openTab("cleanup"));
    ASSERT_TRUE(showing(w, "offCard"));
    EXPECT_FALSE(w.item("turnOn")->isEnabled());
    w.click(w.item("ack"));
    alerts.script = {{1, {}}};
    w.click(w.item("turnOn"));
}

// Both checks run, the summary shows.
inline void reachSummary(const JourneyWindow& w, const Model& model) {
    ASSERT_TRUE(w.reach([&] { return showing(w, "readyLine"); }))
        << model.cleanup()->error().value_or("").toStdString();
}

// Choose, once it can be pressed: the review of what may go.
inline void chooseForReview(const JourneyWindow& w, const Model& model) {
    QQuickItem* choose = w.button(model.t("fr.page.choose"));
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(w.reach([&] { return choose->isEnabled(); }));
    w.click(choose);
    ASSERT_TRUE(w.reach([&] { return model.cleanup()->stage() == CleanupModel::Stage::review; }))
        << model.cleanup()->error().value_or("").toStdString();
    window_finder::settle(w.window());
    ASSERT_TRUE(showing(w, "reviewCard"));
}

// The review window's Delete button, confirmed: the chosen messages moved out.
inline void deleteChosen(const JourneyWindow& w, const Model& model,
                         platform::AlertsDouble& alerts) {
    alerts.script = {{1, {}}};
    model.cleanup()->confirmAndRun();
    ASSERT_TRUE(w.reach([&] { return showing(w, "freeDone"); }));
}

} // namespace free_steps
