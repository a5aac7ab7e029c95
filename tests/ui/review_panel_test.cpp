// The review window's filter panel, keep rules bar and top bar over a real controller and
// model: pill groups and what their clicks write, the chooser, where the messages are, the
// account tag, the keep rules with their confirmation, the summary and the Delete button.
#include "freespace/FacetKeys.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/KeepRulesState.h"
#include "ui/freespace/ReviewFilters.h"
#include "ui/freespace/ReviewTopBarState.h"

namespace {

// Path and Outlook id are the same string, so candidate 1 is "m1.eml" by either, and the tests
// name messages that way in keptByUser. An empty folder or date stands for a message without one.
Cleanup::Candidate candidate(int i, const QString& account, const QString& folder,
                             const QString& received, const QStringList& labels = {}) {
    Cleanup::Candidate c;
    c.meta.path = QString("m%1.eml").arg(i);
    c.meta.outlookID = c.meta.path;
    c.meta.account = account;
    c.meta.folder = folder;
    c.meta.received = received;
    c.meta.categories = labels;
    c.bytes = 1000;
    return c;
}

// Feeds plans to the cleanup model as a finished planning run would, then reads the panel's
// states, which are attached to the same model. Clicks go in through the state objects and are
// checked in cleanup().choice(), so both directions are covered.
class ReviewPanelTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<Model>();
    }
    // Puts the whole pool in one export, "/e/A/", and gives no held counts, so the summary has
    // only the pool to count from.
    void plan(const QList<Cleanup::Candidate>& pool) {
        Cleanup::MultiPlan mp;
        mp.plan.eligible = pool;
        for (const Cleanup::Candidate& c : pool)
            mp.rootOf.insert(c.meta.outlookID, "/e/A/");
        cleanup().reviewPlanned(mp, {}, {});
    }
    CleanupModel& cleanup() { return *model->cleanup(); }
    // Reads one role down all rows as text, so flags compare as "true" and "false" and numbers as
    // their digits. A role the row lacks gives an empty string.
    static QStringList column(const RowList& rows, const QString& role) {
        QStringList out;
        for (const RowList::Row& r : rows.rows())
            out << r.value(role).toString();
        return out;
    }

    std::unique_ptr<Model> model;
};

TEST_F(ReviewPanelTest, PillsWriteTheirGroupsSetAndAllEmptiesIt) {
    plan({candidate(1, "Work", "Inbox", "2021-01-01 00:00:00"),
          candidate(2, "Work", "Sent", "2022-01-01 00:00:00"),
          candidate(3, "Home", "Inbox", "2022-06-01 00:00:00"), candidate(4, "Home", "", "")});
    ReviewFilters filters;
    filters.setModel(model.get());
    EXPECT_TRUE(filters.accountsShown());
    EXPECT_EQ(column(*filters.accounts(), "key"), (QStringList{"Home", "Work"}));
    // Newest year first, and the row for messages without a date last, whatever the order in the
    // pool.
    EXPECT_EQ(column(*filters.years(), "title"), (QStringList{"2022", "2021", "(no date)"}));
    EXPECT_TRUE(filters.foldersAllSelected());

    filters.toggle("folder", "Inbox");
    filters.toggle("folder", FacetKeys::none);
    EXPECT_EQ(cleanup().choice().folders, (QSet<QString>{"Inbox", FacetKeys::none}));
    EXPECT_FALSE(filters.foldersAllSelected());
    // Sent is the last of the three rows, so the two chosen ones, Inbox and the row without a
    // folder, come first.
    EXPECT_EQ(column(*filters.folders(), "selected"), (QStringList{"true", "true", "false"}));
    filters.toggle("folder", "Inbox"); // the order of clicks does not matter
    EXPECT_EQ(cleanup().choice().folders, QSet<QString>{FacetKeys::none});
    filters.toggle("year", "2022");
    EXPECT_EQ(cleanup().choice().years, QSet<int>{2022});
    // A pill whose row counts nothing (no message without a folder is of 2022) is dimmed, and
    // still toggles.
    const qsizetype none = column(*filters.folders(), "key").indexOf(FacetKeys::none);
    ASSERT_GE(none, 0);
    // The one message without a folder has no date either, so with 2022 chosen its row counts 0.
    EXPECT_EQ(filters.folders()->rows()[none].value("dimmed").toBool(), true);
    filters.toggle("folder", FacetKeys::none);
    EXPECT_TRUE(cleanup().choice().folders.isEmpty());
    filters.toggle("folder", "Sent");
    EXPECT_TRUE(cleanup().choice().folders.contains("Sent"));
    // "All" empties the set in one step.
    filters.clear("folder");
    EXPECT_TRUE(cleanup().choice().folders.isEmpty());
    EXPECT_TRUE(filters.foldersAllSelected());
    // Clearing one group leaves the others alone: the year chosen earlier is still there.
    EXPECT_EQ(cleanup().choice().years, QSet<int>{2022});
}

// The chooser is hidden in the standard mode until labels come into play, by label mode or by a
// chosen label. In the advanced mode it shows even with neither.
TEST_F(ReviewPanelTest, TheModeChooserAndTheDisabledPeriod) {
    plan({candidate(1, "Work", "Inbox", "2021-01-01 00:00:00", {"Clients"}),
          candidate(2, "Work", "Sent", "2022-01-01 00:00:00")});
    ReviewFilters filters;
    filters.setModel(model.get());
    model->setMode(AppMode::standard);
    EXPECT_FALSE(filters.chooserShown());
    EXPECT_FALSE(filters.accountsShown()); // one account
    filters.toggle("year", "2021");
    // The mode is chosen by its title, as the chooser passes it: position 1 is label mode,
    // position 0 folder mode.
    filters.chooseMode(filters.modeTitles().value(1));
    EXPECT_EQ(cleanup().choice().mode, FreeSelection::Mode::label);
    EXPECT_TRUE(filters.chooserShown());
    // The period group is disabled: "All" shown selected, no pill selected, no counts, while
    // the choice keeps its years.
    EXPECT_TRUE(filters.labelMode()); // the period group is disabled
    EXPECT_TRUE(filters.yearsAllSelected());
    EXPECT_EQ(column(*filters.years(), "selected"), (QStringList{"false", "false"}));
    EXPECT_EQ(column(*filters.years(), "count"), (QStringList{"-1", "-1"}));
    EXPECT_EQ(cleanup().choice().years, QSet<int>{2021});
    filters.toggle("label", "Clients");
    filters.chooseMode(filters.modeTitles().value(0));
    // Back in folder mode with a label still chosen, the chooser stays in the standard mode.
    EXPECT_TRUE(filters.chooserShown());
    EXPECT_EQ(cleanup().choice().labels, QSet<QString>{"Clients"});
    model->setMode(AppMode::advanced);
    filters.clear("label");
    EXPECT_TRUE(filters.chooserShown());
}

// Folder number f holds f + 1 messages, from 1 in "[Gmail]/Sent Mail" to 10 in F9, so the order by
// size is known. The text names the six largest and counts the rest: F9 to F4 by name, then F3,
// F2, F1 and Sent Mail as 4 more.
TEST_F(ReviewPanelTest, WhereTheMessagesAreAndTheLabelHint) {
    QList<Cleanup::Candidate> pool;
    for (int f = 0; f < 10; ++f)
        for (int i = 0; i <= f; ++i)
            pool << candidate(f * 100 + i, "Work",
                              f == 0 ? "[Gmail]/Sent Mail" : QString("F%1").arg(f),
                              "2021-01-01 00:00:00");
    plan(pool);
    ReviewFilters filters;
    filters.setModel(model.get());
    filters.chooseMode(filters.modeTitles().value(1));
    EXPECT_EQ(filters.whereText(),
              "F9 10  ·  F8 9  ·  F7 8  ·  F6 7  ·  F5 6  ·  F4 5  ·  4 more folders");
    // Only the no-label row, with messages counted: the hint shows.
    EXPECT_EQ(filters.labelHint(), model->t("fr.labels.hint"));
    const struct {
        int folders;
        const char* text;
    } cases[] = {{7, "  ·  1 more folders"}, {6, "F4 5"}};
    // With 7 folders the filter keeps numbers above 2, F3 to F9, so one is left over after six
    // names. With 6 it keeps F4 to F9 and the text ends on the last name, with no "0 more". The
    // Gmail folder's name gives number 0 and drops out both times.
    for (const auto& c : cases) {
        QList<Cleanup::Candidate> fewer;
        for (const Cleanup::Candidate& m : pool)
            if (m.meta.folder.mid(1).toInt() > 9 - c.folders) fewer << m;
        plan(fewer);
        // Chosen again after each plan, so the text is read in label mode whether or not a new
        // plan keeps the mode.
        filters.chooseMode(filters.modeTitles().value(1));
        EXPECT_TRUE(filters.whereText().endsWith(c.text)) << filters.whereText().toStdString();
    }
    // Starts from the current choice to stay in label mode, then asks for a label no message has,
    // so there is no folder to name.
    FreeSelection none = cleanup().choice();
    none.labels = {"Nothing"};
    cleanup().setChoice(none);
    EXPECT_EQ(filters.whereText(), model->t("fr.where.none"));
    // A shortened folder name in a where entry.
    plan({candidate(1, "Work", "[Gmail]/Sent Mail", "2021-01-01 00:00:00")});
    filters.chooseMode(filters.modeTitles().value(1));
    EXPECT_EQ(filters.whereText(), "Sent Mail 1");
}

// True only when the row without a label is the sole row and messages are counted. The steps break
// one condition at a time: a total of 0, a second row, and a sole row that is a real label.
TEST_F(ReviewPanelTest, OnlyNoLabel) {
    using Row = FreeSelection::Row<QString>;
    FreeSelection::Result r;
    r.labels = {Row{FacetKeys::none, "(no label)", 5, 0}};
    r.labelsAll = 5;
    EXPECT_TRUE(ReviewFilters::onlyNoLabel(r));
    r.labelsAll = 0;
    EXPECT_FALSE(ReviewFilters::onlyNoLabel(r));
    r.labelsAll = 5;
    r.labels.append(Row{"Clients", "Clients", 1, 0});
    EXPECT_FALSE(ReviewFilters::onlyNoLabel(r));
    r.labels = {Row{"Clients", "Clients", 5, 0}};
    EXPECT_FALSE(ReviewFilters::onlyNoLabel(r));
}

// The tag takes its accounts from the first of three sources that has any: the chosen messages,
// the listed ones, then the account rows. Two accounts are named, three are only counted.
TEST_F(ReviewPanelTest, TheAccountTagNamesTheAccountsConcerned) {
    ReviewFilters filters;
    filters.setModel(model.get());
    plan({candidate(1, "Work", "Inbox", "2021-01-01 00:00:00"),
          candidate(2, "Pe acest Mac", "Inbox", "2021-01-01 00:00:00")});
    EXPECT_EQ(filters.accountTag(), "On this Mac + Work"); // by the stored names: "P" < "W"
    // Chosen empty: the listed messages' accounts.
    FreeSelection s;
    s.accounts = {"Work"};
    // Message 1 is Work's only one. Kept by the user it is no longer chosen but still listed, so
    // the tag has to come from the list.
    s.keptByUser = {"m1.eml"};
    cleanup().setChoice(s);
    EXPECT_EQ(filters.accountTag(), "Work");
    // Nothing listed: the account rows.
    s.accounts.clear();
    s.keptByUser.clear();
    // No message is in this folder, so chosen and listed are both empty.
    s.folders = {"Nowhere"};
    cleanup().setChoice(s);
    EXPECT_EQ(filters.accountTag(), "On this Mac + Work");
    plan({candidate(1, "A", "Inbox", "2021-01-01 00:00:00"),
          candidate(2, "B", "Inbox", "2021-01-01 00:00:00"),
          candidate(3, "C", "Inbox", "2021-01-01 00:00:00")});
    EXPECT_EQ(filters.accountTag(), "3 accounts");
}

// Message 1 is held by the unread rule, message 2 by the flagged rule, and message 3 by neither.
// All date from 2021, so the rule for recent messages keeps none. The state object is a member of
// the derived class and is therefore destroyed before the model it was given.
class KeepRulesTest : public ReviewPanelTest {
protected:
    void SetUp() override {
        ReviewPanelTest::SetUp();
        Cleanup::Candidate unread = candidate(1, "Work", "Inbox", "2021-01-01 00:00:00");
        unread.meta.isRead = false;
        Cleanup::Candidate flagged = candidate(2, "Work", "Inbox", "2021-01-01 00:00:00");
        flagged.meta.flag = 1;
        plan({unread, flagged, candidate(3, "Work", "Inbox", "2021-01-01 00:00:00")});
        keep.setModel(model.get());
    }
    platform::AlertsDouble alerts;
    KeepRulesState keep;
};

// All three rules go through the same round: cancel leaves the rule on, confirming turns it off,
// and turning it on again asks nothing.
TEST_F(KeepRulesTest, ARuleGoesOffOnlyOnceTheUserConfirms) {
    EXPECT_EQ(keep.unreadLabel(), "Unread (1)");
    EXPECT_EQ(keep.recentLabel(), "Last 30 days");
    const struct {
        void (KeepRulesState::*toggle)();
        const char* what;
        bool (KeepRulesState::*on)() const;
    } rules[] = {{&KeepRulesState::toggleUnread, "unread messages", &KeepRulesState::unreadOn},
                 {&KeepRulesState::toggleFlagged, "flagged messages", &KeepRulesState::flaggedOn},
                 {&KeepRulesState::toggleRecent, "recent messages", &KeepRulesState::recentOn}};
    for (const auto& r : rules) {
        alerts.shown.clear();
        // The scripted answer is set before the toggle, because the rule's new state is read right
        // after the call. The index is the button's place, so 0 is Cancel.
        alerts.script = {{0, {}}}; // Cancel (also what Return answers)
        (keep.*r.toggle)();
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown[0].title, QString("Stop keeping %1 in Outlook?").arg(r.what));
        EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Cancel", "Turn off"}));
        EXPECT_EQ(alerts.shown[0].returnButton, 0);
        EXPECT_TRUE((keep.*r.on)()) << r.what;
        alerts.script = {{1, {}}};
        (keep.*r.toggle)();
        EXPECT_FALSE((keep.*r.on)()) << r.what;
        // On again at once, without a question.
        alerts.shown.clear();
        (keep.*r.toggle)();
        EXPECT_TRUE(alerts.shown.isEmpty());
        EXPECT_TRUE((keep.*r.on)()) << r.what;
    }
    // Off, the unread message can be chosen.
    alerts.script = {{1, {}}};
    keep.toggleUnread();
    // Messages 1 and 3. Message 2 is still held by the flagged rule, which the loop left on.
    EXPECT_EQ(cleanup().eligibleCount(), 2);
    // An off rule shows no count, and one that keeps nothing its title alone.
    EXPECT_EQ(keep.unreadLabel(), "Unread");
    EXPECT_EQ(keep.recentLabel(), "Last 30 days");
}

// The stepper needs both the advanced mode and the rule being on.
TEST_F(KeepRulesTest, TheDaysStepByFiveBetweenFiveAnd365AndComeBackAtThirty) {
    model->setMode(AppMode::standard);
    EXPECT_FALSE(keep.stepperShown());
    model->setMode(AppMode::advanced);
    EXPECT_TRUE(keep.stepperShown());
    // The argument counts steps, not days: -1 takes 30 to 25.
    keep.stepDays(-1);
    EXPECT_EQ(keep.days(), 25);
    const struct {
        int asked, stored;
    } cases[] = {{3, 5}, {0, 5}, {-20, 5}, {400, 365}, {365, 365}, {120, 120}};
    // Values outside 5 to 365 are moved to the nearer end, so -20 gives 5 and 400 gives 365. Those
    // inside are kept as they are.
    for (const auto& c : cases) {
        keep.setDays(c.asked);
        EXPECT_EQ(keep.days(), c.stored) << c.asked;
    }
    keep.setDays(5);
    keep.stepDays(-1);
    // A step down from the lowest value would give 0 and is held at 5.
    EXPECT_EQ(keep.days(), 5);
    EXPECT_TRUE(alerts.shown.isEmpty()); // the days never ask
    alerts.script = {{1, {}}};
    keep.toggleRecent();
    EXPECT_EQ(keep.recentLabel(), "Last days (off)");
    EXPECT_FALSE(keep.stepperShown());
    keep.toggleRecent();
    // The 5 set before the rule went off is not brought back.
    EXPECT_EQ(keep.days(), 30);
}

TEST_F(KeepRulesTest, KeptByYouAndItsReset) {
    EXPECT_FALSE(keep.keptByYouShown());
    FreeSelection s;
    s.folders = {"Inbox"};
    // Message 3 is the one no rule holds, so it can only be kept by the user's own mark.
    s.keptByUser = {"m3.eml"};
    cleanup().setChoice(s);
    EXPECT_TRUE(keep.keptByYouShown());
    EXPECT_EQ(keep.keptByYouText(), "Kept by you (1)");
    keep.resetKept();
    EXPECT_FALSE(keep.keptByYouShown());
    // The reset empties only the user's own marks; the folder filter set in the same choice
    // remains.
    EXPECT_EQ(cleanup().choice().folders, QSet<QString>{"Inbox"});
}

// The button needs at least one chosen message and a cleanup that is not busy; its text follows
// the number, with the singular for 1.
TEST_F(ReviewPanelTest, TheSummaryAndTheDeleteButton) {
    ReviewTopBarState top;
    top.setModel(model.get());
    EXPECT_EQ(top.summaryLine(), model->t("fr.sub.none"));
    EXPECT_EQ(top.deleteText(), "Delete 0 messages");
    EXPECT_FALSE(top.deleteEnabled());

    // Planned after the bar got its model, so the new texts also show that the bar follows a later
    // plan.
    plan({candidate(1, "Work", "Inbox", "2021-01-01 00:00:00")});
    EXPECT_EQ(top.deleteText(), "Delete 1 message");
    EXPECT_TRUE(top.deleteEnabled());
    EXPECT_TRUE(top.summaryLine().startsWith("1 in your export · 0 stay in Outlook · 1 message to "
                                             "delete ("));
    cleanup().setBusy(true);
    EXPECT_FALSE(top.deleteEnabled());
    cleanup().setBusy(false);
    FreeSelection s;
    s.keptByUser = {"m1.eml"};
    cleanup().setChoice(s);
    EXPECT_EQ(top.summaryLine(), model->t("fr.sub.allkept"));
    EXPECT_FALSE(top.deleteEnabled());

    // A pool smaller than the chosen count never gives a negative number staying.
    FreeSelection::Result r;
    r.chosen = {candidate(1, "Work", "Inbox", ""), candidate(2, "Work", "Inbox", "")};
    r.listed = r.chosen;
    r.poolTotal = 1;
    // Set directly, past the selection, to get two chosen messages with a pool total of 1. The
    // export count is raised to 2, and 0 stay where the plain difference would be -1.
    cleanup().setPicked(r);
    EXPECT_TRUE(top.summaryLine().startsWith("2 in your export · 0 stay in Outlook · 2 messages"));
}

// The summary counts the messages of the export the chosen ones come from, not the pool: those
// an earlier run took out stay out of what stays in Outlook.
TEST_F(ReviewPanelTest, TheSummaryCountsTheExportNotThePool) {
    Cleanup::MultiPlan mp;
    for (int i = 1; i <= 4; ++i) {
        const Cleanup::Candidate c = candidate(i, "Work", i == 1 ? "Sent" : "Inbox", "");
        mp.plan.eligible.append(c);
        mp.rootOf.insert(c.meta.outlookID, "/e/A/");
    }
    mp.held.insert("/e/A/", {10, 3}); // 3 moved by an earlier run, 3 more not eligible
    mp.held.insert("/e/B/", {50, 0}); // another export the choice draws nothing from
    cleanup().reviewPlanned(mp, {}, {});
    ReviewTopBarState top;
    top.setModel(model.get());
    // Of the 10 messages, 3 are gone already and 4 are chosen: 10 - 3 - 4 = 3 stay. The 50 of the
    // other export are not added.
    EXPECT_TRUE(top.summaryLine().startsWith(
        "10 in your export · 3 stay in Outlook · 4 messages to delete ("))
        << top.summaryLine().toStdString();
    FreeSelection sent;
    sent.folders = {"Sent"};
    cleanup().setChoice(sent);
    // Only message 1 is in Sent, so 10 - 3 - 1 = 6 stay. The 10 does not change with the filter.
    EXPECT_TRUE(top.summaryLine().startsWith(
        "10 in your export · 6 stay in Outlook · 1 message to delete ("))
        << top.summaryLine().toStdString();
}

} // namespace
