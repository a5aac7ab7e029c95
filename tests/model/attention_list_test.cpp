/*
 * Checks the list of matters needing attention that the health part of the model builds from the
 * status, the events, the exports and the automation. A test sets that state, builds the list and
 * compares ids, texts and actions. Building with a table of recording operations shows which
 * operation a button reaches without running it; building without an argument uses the model's own
 * table, whose effects are then checked. Ages are counted from a fake clock standing at 2026-03-14
 * 09:30.
 */
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "model/AttnOps.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QTest>

namespace {

// An operation table whose every entry records that it was reached, and with what, so that the
// list's wiring can be checked for operations that the model does not offer yet.
AttnOps recordingOps(QStringList& calls) {
    // The name is captured by value because the inner lambda outlives this call. The list is
    // captured by reference, so it has to live as long as the returned table.
    const auto record = [&calls](const char* name) {
        return [&calls, name](Model&) { calls << name; };
    };
    AttnOps ops;
    ops.continuePaused = record("continuePaused");
    ops.confirmOrphans = record("confirmOrphans");
    ops.recoverInterrupted = record("recoverInterrupted");
    ops.resume = record("resume");
    ops.resaveSchedule = record("resaveSchedule");
    // This operation also gets a folder label, which is recorded with the name to show that the
    // button passes on the folder of its own warning.
    ops.removeMonitored = [&calls](Model&, const QString& label) {
        calls << "removeMonitored " + label;
    };
    ops.scanNow = record("scanNow");
    ops.startExport = record("startExport");
    ops.ignoreExport = record("ignoreExport");
    ops.relocateExport = record("relocateExport");
    ops.verifyExportNow = record("verifyExportNow");
    return ops;
}

class AttentionTest : public HomeTest {
protected:
    // The list as the full operation table builds it.
    QStringList ids() {
        // Builds the list anew on each call, so state set just before is taken in.
        model_.health()->buildAttention(ops_);
        QStringList out;
        for (const Attn& a : model_.health()->attention())
            out << a.id;
        return out;
    }
    // Searches the list as it stands and does not build it, so ids() or buildAttention() has to
    // come first. The result is null when no item has the id, which some tests check for.
    const Attn* item(const QString& id) {
        for (const Attn& a : model_.health()->attention())
            if (a.id == id) return &a;
        return nullptr;
    }
    static HistoryEvent event(const QString& ts, const QString& type, const QString& a = {},
                              const QString& b = {}) {
        return HistoryEvent(ts, type, a, b);
    }
    // The base state in which nothing is reported: a schedule, granted access and an intact last
    // export. Table tests call it before each case to undo the one before. It does not touch
    // events, orphans, a paused export or the journal flag, so a test that sets those has to reset
    // them itself.
    void quiet() {
        Model::StatusInfo status;
        status.sched = Sched::h1;
        model_.health()->setStatus(status);
        model_.health()->setAutomation(AutomationAccess::allowed);
        model_.exports()->setLastExport({"2026-03-10 10:00", 10, "Documents", "/x/", true, {}});
        model_.exports()->setExportState(ExportState::of(ExportState::Kind::ok));
    }
    // Every item that has an action: orphans, interrupted run, pending labels, a stale agent, a
    // folder gone, no recent scan, and a partial last export.
    void everythingToDo() {
        PausedExport paused;
        paused.n = 3;
        model_.exportRun()->setPaused(paused);
        model_.exports()->setOrphans({{"/s/Dovane-Export_a", 10}});
        model_.automation()->setInterruptedMarking(true); // a journal left with no engine
        // No scan is recorded and the first run lies 13 days before the clock's date, which is
        // long enough for the item about a missing scan.
        Model::StatusInfo status;
        status.pending = 2;
        status.firstRun = "2026-03-01 09:00";
        model_.health()->setStatus(status);
        model_.health()->setEvents(
            {HistoryEvent("2026-03-12 08:00", "warn", "folder-mismatch", "Inbox/A")});
        model_.exports()->setLastExport({"2026-03-10 10:00", 10, "Documents", "/x/", true, {}});
        model_.exports()->setExportState(ExportState::partial(3, 10, false));
    }

    // Runs every action of the list, main and further ones, in order.
    QStringList runActions() {
        // Meant for operations that only record. One that changes the model may rebuild the list
        // while this loop walks it.
        calls_.clear();
        for (const Attn& a : model_.health()->attention()) {
            if (a.action) a.action();
            for (const AttnAction& more : a.more)
                more.action();
        }
        return calls_;
    }

    // Members are built in this order and destroyed in reverse, so the clock and the platform
    // doubles are in place before the model is built and outlast it.
    FakeClock clock_{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    platform::HomeFolderDouble home_{testing_support::baseDir() + "/realhome"};
    platform::ServiceManagerDouble services_;
    QStringList calls_;
    // Holds a reference to calls_, which therefore has to be declared above it.
    const AttnOps ops_ = recordingOps(calls_);
    Model model_;
};

TEST_F(AttentionTest, NothingToReportGivesAnEmptyList) {
    quiet();
    EXPECT_TRUE(ids().isEmpty());
}

// All sources report at once, so the expected list fixes the order of the kinds. The item about a
// missing scan is absent because a schedule is set.
TEST_F(AttentionTest, EveryKindInItsOrder) {
    PausedExport paused;
    paused.n = 1500;
    model_.exportRun()->setPaused(paused);
    // The two sizes are added up: 1,000,000 and 234,567 make 1,234,567 bytes, shown as 1.2 MB.
    model_.exports()->setOrphans(
        {{"/s/Dovane-Export_a", 1'000'000}, {"/s/Dovane-Export_b", 234'567}});
    model_.automation()->setInterruptedMarking(true); // a journal left with no engine
    Model::StatusInfo status;
    status.pending = 1500;
    status.sched = Sched::h1;
    status.stale = true;
    status.skipReason = "new-outlook";
    model_.health()->setStatus(status);
    model_.health()->setAutomation(AutomationAccess::denied);
    // The events are out of time order on purpose. The two row errors of Inbox share one key and
    // become one item, which stands before the newer warning about Arhiva.
    model_.health()->setEvents({event("2026-03-01 08:00", "warn", "row-error", "Inbox"),
                                event("2026-03-12 08:00", "warn", "folder-gone", "Arhiva"),
                                event("2026-03-05 08:00", "warn", "row-error", "Inbox")});
    model_.exports()->setLastExport({"2026-03-10 10:00", 10, "Documents", "/x/", false, {}});
    model_.exports()->setExportState(ExportState::of(ExportState::Kind::missing));

    EXPECT_EQ(ids(),
              QStringList({"paused", "orphans", "recover", "pending", "stale", "newoutlook",
                           "wrow-errorInbox", "wfolder-goneArhiva", "automation", "expMissing"}));
    EXPECT_EQ(item("paused")->text, "An export is paused (1,500 messages saved).");
    EXPECT_EQ(item("orphans")->text, "2 temporary export copies (1.2 MB) are left on disk and "
                                     "belong to no export in progress.");
    EXPECT_EQ(item("pending")->text, "Unfinished labeling: 1500 labels pending.");
    EXPECT_TRUE(item("automation")->text.contains("DV-103"));
    // A refused permission is explained with its code but offers no button.
    EXPECT_FALSE(item("automation")->action);
    // A folder that is gone can be taken off the label table, so its warning has a button; a row
    // error has none.
    EXPECT_TRUE(item("wfolder-goneArhiva")->action);
    EXPECT_FALSE(item("wrow-errorInbox")->action);
    ASSERT_EQ(item("expMissing")->more.size(), 2);
    // The further actions of one item need ids that tell them apart.
    EXPECT_NE(item("expMissing")->more[0].id, item("expMissing")->more[1].id);
}

TEST_F(AttentionTest, ActionsReachTheirOperations) {
    everythingToDo();
    ids();
    // The names follow the list from top to bottom. The last three belong to the partial export:
    // its main action first, then the two further ones.
    EXPECT_EQ(runActions(), QStringList({"continuePaused", "confirmOrphans", "recoverInterrupted",
                                         "resume", "removeMonitored Inbox/A", "scanNow",
                                         "verifyExportNow", "startExport", "ignoreExport"}));
    // The second round covers the operations that the first state cannot reach. A missing export
    // offers relocating in place of verifying, and a stale agent needs a schedule, which in turn
    // rules out the scan item. The rest is reset so that only these two items remain.
    model_.exports()->setExportState(ExportState::of(ExportState::Kind::missing));
    model_.exportRun()->setPaused(std::nullopt);
    model_.exports()->setOrphans({});
    Model::StatusInfo stale;
    stale.sched = Sched::h1;
    stale.stale = true;
    model_.health()->setStatus(stale);
    model_.health()->setEvents({});
    model_.automation()->setInterruptedMarking(false);
    ids();
    EXPECT_EQ(runActions(),
              QStringList({"resaveSchedule", "relocateExport", "startExport", "ignoreExport"}));
}

TEST_F(AttentionTest, AnOperationNotBuiltYetShowsNoButton) {
    everythingToDo();
    // Every operation but resume stays empty. The items themselves are still listed, since what
    // they report is true with or without a button.
    AttnOps some;
    some.resume = [this](Model&) { calls_ << "resume"; };
    model_.health()->buildAttention(some);
    QStringList withButton;
    for (const Attn& a : model_.health()->attention()) {
        // Title and action come together or not at all; a title alone would show a button that
        // does nothing.
        EXPECT_EQ(a.actionTitle.has_value(), bool(a.action)) << a.id.toStdString();
        EXPECT_TRUE(a.more.isEmpty()) << a.id.toStdString();
        if (a.action) withButton << a.id;
    }
    EXPECT_EQ(withButton, QStringList{"pending"});
    EXPECT_EQ(*item("pending")->actionTitle, "Resume");
    EXPECT_EQ(runActions(), QStringList{"resume"});
}

// The table of the real model: each button it shows reaches the model's own operation.
TEST_F(AttentionTest, TheRealModelsButtonsWork) {
    everythingToDo();
    // Starts from the status already set, so the pending count stays. Turning the schedule on adds
    // the stale item and removes the one about a missing scan.
    Model::StatusInfo status = model_.health()->status();
    status.sched = Sched::h1;
    status.stale = true;
    model_.health()->setStatus(status);
    model_.health()->buildAttention();
    QStringList withButton;
    for (const Attn& a : model_.health()->attention()) {
        EXPECT_EQ(a.actionTitle.has_value(), bool(a.action)) << a.id.toStdString();
        for (const AttnAction& more : a.more)
            EXPECT_TRUE(more.action) << a.id.toStdString();
        if (a.action) withButton << a.id;
    }
    EXPECT_EQ(withButton, QStringList({"paused", "orphans", "recover", "pending", "stale",
                                       "wfolder-mismatchInbox/A", "expPartial"}));

    item("paused")->action();
    EXPECT_EQ(model_.step(), Step::exportPaused);

    // The partial export's "Verify" starts the deep check of the last export.
    item("expPartial")->action();
    // The state turns to checking within the press itself; the wait below lets the check finish
    // before the test goes on to other operations.
    EXPECT_EQ(model_.exports()->exportState().kind, ExportState::Kind::checking);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model_.exports()->exportState().kind != ExportState::Kind::checking; }));

    // The folder's rows leave the label table; the others stay.
    Config::write({{"D", "1", "Lucru", "Inbox/A", "A", false, 0, "", true},
                   {"D", "2", "Lucru", "Inbox/B", "B", false, 0, "", true}});
    // Builds the list again, since the operations above changed the step and the export state.
    model_.health()->buildAttention();
    item("wfolder-mismatchInbox/A")->action();
    ASSERT_EQ(Config::read().size(), 1);
    EXPECT_EQ(Config::read().first().label, "Inbox/B");

    // No journal is left on disk: the recovery finds nothing to do and the item goes.
    model_.automation()->setInterruptedMarking(true);
    model_.health()->buildAttention();
    item("recover")->action();
    EXPECT_FALSE(model_.automation()->recovering());
    EXPECT_FALSE(model_.automation()->interruptedMarking());
    // Found missing without another build by the test: the recovery brings the list up to date
    // itself.
    EXPECT_EQ(item("recover"), nullptr);

    model_.health()->buildAttention();
    item("stale")->action();
    item("stale")->action(); // a second press while the first install runs does nothing
    // The install runs in the background, and the message marks its end. Only then are the service
    // calls counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model_.message().has_value(); }));
    EXPECT_EQ(*model_.message(), "Schedule saved.");
    // Two presses led to one bootstrap.
    EXPECT_EQ(services_.callsOf("bootstrap").size(), 1);
}

// The item says that the copies belong to no export in progress, which could not be told while one
// is running. The orphans stay in the model and are listed once the step is home again.
TEST_F(AttentionTest, OrphansWaitWhileExporting) {
    quiet();
    model_.exports()->setOrphans({{"/s/Dovane-Export_a", 10}});
    model_.setStep(Step::exporting);
    EXPECT_TRUE(ids().isEmpty());
    model_.setStep(Step::home);
    EXPECT_EQ(ids(), QStringList({"orphans"}));
}

// The reason "automation" and a denied access lead to the same item, listed once even when both
// hold. A refusal for the new Outlook has its own item, and the other reasons give none.
TEST_F(AttentionTest, RefusalsOfTheLastAutomaticRun) {
    const struct {
        const char* skip;
        AutomationAccess access;
        QStringList ids;
    } cases[] = {
        {"automation", AutomationAccess::denied, {"automation"}},
        {"automation", AutomationAccess::allowed, {"automation"}},
        {"", AutomationAccess::denied, {"automation"}},
        {"new-outlook", AutomationAccess::allowed, {"newoutlook"}},
        {"busy", AutomationAccess::unknown, {}},
        {"no-config", AutomationAccess::allowed, {}},
        {"not-running", AutomationAccess::allowed, {}},
        {"other", AutomationAccess::notAsked, {}},
    };
    for (const auto& c : cases) {
        quiet();
        // Copied from the quiet state to keep its schedule, without which other items could join
        // the list.
        Model::StatusInfo status = model_.health()->status();
        status.skipReason = c.skip;
        model_.health()->setStatus(status);
        model_.health()->setAutomation(c.access);
        EXPECT_EQ(ids(), c.ids) << c.skip;
    }
}

// Being stale matters only while a schedule is set: with the schedule off, the flag alone lists
// nothing.
TEST_F(AttentionTest, StaleNeedsAScheduleAndTheStaleFlag) {
    const struct {
        Sched sched;
        bool stale;
        bool listed;
    } cases[] = {{Sched::h1, true, true}, {Sched::h1, false, false}, {Sched::off, true, false}};
    for (const auto& c : cases) {
        quiet();
        Model::StatusInfo status;
        status.sched = c.sched;
        status.stale = c.stale;
        status.lastScan = "2026-03-14 09:00";
        model_.health()->setStatus(status);
        EXPECT_EQ(ids().contains("stale"), c.listed);
    }
}

// The id of a warning is "w", the kind and the folder or value, so one folder can have two items
// of different kinds. Events before the last labeling run, manual or automatic, are dropped. The
// age limit leaves out its own edge: 14 days before the clock is 2026-02-28 09:30, which is too
// old, while 09:31 still counts. An unreadable stamp drops the event.
TEST_F(AttentionTest, RecentWarnings) {
    const struct {
        const char* what;
        QList<HistoryEvent> events;
        QStringList ids;
    } cases[] = {
        {"same key twice: one item at the newer stamp",
         {event("2026-03-10 08:00", "warn", "folder-gone", "A"),
          event("2026-03-09 08:00", "warn", "row-error", "B"),
          event("2026-03-11 08:00", "warn", "folder-gone", "A")},
         {"wrow-errorB", "wfolder-goneA"}},
        {"a labeling run clears what came before",
         {event("2026-03-10 08:00", "warn", "gap", "9"), event("2026-03-11 08:00", "apply"),
          event("2026-03-12 08:00", "warn", "recovered", "C")},
         {"wrecoveredC"}},
        {"automatic run too",
         {event("2026-03-10 08:00", "warn", "gap", "9"), event("2026-03-11 08:00", "auto")},
         {}},
        {"pending is not listed", {event("2026-03-10 08:00", "warn", "pending", "3")}, {}},
        {"exactly 14 days old", {event("2026-02-28 09:30", "warn", "gap", "9")}, {}},
        {"just inside 14 days", {event("2026-02-28 09:31", "warn", "gap", "9")}, {"wgap9"}},
        {"unreadable stamp", {event("yesterday", "warn", "gap", "9")}, {}},
        {"kinds differ for one folder",
         {event("2026-03-10 08:00", "warn", "folder-gone", "A"),
          event("2026-03-10 08:01", "warn", "row-error", "A")},
         {"wfolder-goneA", "wrow-errorA"}},
    };
    for (const auto& c : cases) {
        quiet();
        model_.health()->setEvents(c.events);
        EXPECT_EQ(ids(), c.ids) << c.what;
    }
}

// Days are counted from the last scan or, without one, from the first run, and the item starts at
// 7. From 2026-03-07 09:30 to the clock's time are exactly 7 days, from 2026-03-08 only 6. From
// 2026-01-01 10:00 it is half an hour short of 72 days, hence 71; the newer first run is not used
// there. With no first run or with a schedule there is no item.
TEST_F(AttentionTest, NoRecentScan) {
    const struct {
        QString lastScan;
        QString firstRun;
        Sched sched;
        QString text; // empty: no item
    } cases[] = {
        {"", "2026-03-07 09:30", Sched::off, "No scan in 7 days, and automation is off."},
        {"", "2026-03-08 09:30", Sched::off, ""},
        {"", "", Sched::off, ""},
        {"2026-01-01 10:00", "2026-03-13 09:30", Sched::off,
         "No scan in 71 days, and automation is off."},
        {"2026-01-01 10:00", "", Sched::h3, ""},
    };
    for (const auto& c : cases) {
        quiet();
        Model::StatusInfo status;
        status.sched = c.sched;
        status.lastScan = c.lastScan;
        status.firstRun = c.firstRun;
        model_.health()->setStatus(status);
        const QStringList listed = ids();
        // Looks for this one id only, so other items would not disturb the case.
        EXPECT_EQ(listed.contains("noscan"), !c.text.isEmpty()) << c.firstRun.toStdString();
        if (!c.text.isEmpty()) EXPECT_EQ(item("noscan")->text, c.text);
    }
}

TEST_F(AttentionTest, LastExportItems) {
    using K = ExportState::Kind;
    // The state of the files decides first, and the ok flag of the export counts only where that
    // state gives no item of its own. A missing manifest takes the place of the partial item and
    // offers no further actions. Without a time there is no last export, so even a false flag
    // reports nothing, and an ignored export stays silent too.
    const struct {
        ExportState state;
        bool ok;
        QString at;
        QStringList ids;
        int more;
    } cases[] = {
        {ExportState::of(K::missing), true, "2026-03-10 10:00", {"expMissing"}, 2},
        {ExportState::partial(3, 10, true), false, "2026-03-10 10:00", {"expNoManifest"}, 0},
        {ExportState::partial(3, 10, false), true, "2026-03-10 10:00", {"expPartial"}, 2},
        {ExportState::of(K::unknown), false, "2026-03-10 10:00", {"expIssues"}, 2},
        {ExportState::of(K::unavailable), false, "2026-03-10 10:00", {"expIssues"}, 2},
        {ExportState::of(K::ok), false, "", {}, 0},
        {ExportState::of(K::ignored), false, "2026-03-10 10:00", {}, 0},
        // The full check runs: said so, with nothing to press.
        {ExportState::of(K::checking), false, "2026-03-10 10:00", {"expChecking"}, 0},
    };
    for (const auto& c : cases) {
        quiet();
        model_.exports()->setLastExport({c.at, 10, "Documents", "/x/", c.ok, {}});
        model_.exports()->setExportState(c.state);
        EXPECT_EQ(ids(), c.ids) << int(c.state.kind);
        // Each case lists at most one item, so the first id is the one whose further actions are
        // counted.
        if (!c.ids.isEmpty()) EXPECT_EQ(item(c.ids[0])->more.size(), c.more);
    }
}

TEST_F(AttentionTest, PartialCountsNeverGoNegative) {
    quiet();
    // The first number is what is missing, the second the total. More missing than expected would
    // give 100 - 120 = -20 messages present; the text has to stop at 0.
    model_.exports()->setExportState(ExportState::partial(120, 100, false));
    ids();
    // Fatal when the item is absent, because the next line reads through the pointer.
    ASSERT_NE(item("expPartial"), nullptr);
    EXPECT_TRUE(item("expPartial")->text.contains(": 0 of 100 messages"));
}

TEST_F(AttentionTest, ActionsDoNothingOnceTheModelIsGone) {
    auto model = std::make_unique<Model>();
    PausedExport paused;
    model->exportRun()->setPaused(paused);
    model->health()->buildAttention();
    // A copy of the action, as a view might hold one, since the list itself goes away with the
    // model. The paused export comes first in the order, so the first item surely has an action.
    const auto action = model->health()->attention().first().action;
    model.reset();
    action(); // must not touch the released model
}

} // namespace
