/*
 * Checks the rules that decide what the home screen offers: which action slots a tab gets, which
 * reminders it shows, whether the side panel stands beside the page, and which page that is. The
 * first part calls functions that take tab, mode and facts as plain arguments, so its tables need
 * no model. The last part binds HomeState and ActionBarState to a live Model, changes the model
 * and reads the derived values back. Small helpers turn results into string lists, so one
 * comparison covers content and order together.
 */
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/home/ActionBarState.h"
#include "ui/home/ActionSlots.h"
#include "ui/home/HomeState.h"

#include <gtest/gtest.h>

namespace {

using ActionSlots::Action;
using ActionSlots::CleanupFacts;

// A slot written as "key" for a main action, "key~" for a secondary one, "key!" when disabled.
QStringList written(const QList<ActionSlots::Slot>& row) {
    QStringList out;
    // The two marks are appended independently and in this order, so a slot that is both secondary
    // and disabled reads "cl.btn.recheck~!", never "!~".
    for (const auto& s : row)
        out << s.key + (s.primary ? "" : "~") + (s.enabled ? "" : "!");
    return out;
}

CleanupFacts pickStage() {
    // Only the facts that open the pick stage are set; the others keep the defaults of the struct.
    // Tests that need more start from a copy.
    CleanupFacts c;
    c.enabled = c.sectionFree = c.stagePick = true;
    return c;
}

CleanupFacts readyToChoose() {
    // The state in which "fr.page.choose" is enabled. Cases below take facts away from it again,
    // so a changed row can be traced to the fact that was changed.
    CleanupFacts c = pickStage();
    c.anyExport = c.anyEligible = c.readyToChoose = true;
    return c;
}

// The table fills this by position, so the order of the fields is part of every row below. The
// expected row is in the notation of written().
struct SlotCase {
    NavTab tab;
    AppMode mode;
    bool anyExport;
    CleanupFacts cleanup;
    QStringList row;
};

class Slots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(Slots, FollowTheTabAndTheMode) {
    const SlotCase& c = GetParam();
    // The lists are compared whole: an extra slot, a wrong order or a wrong mark fails just as a
    // missing slot does.
    EXPECT_EQ(written(ActionSlots::slotsFor(c.tab, c.mode, c.anyExport, c.cleanup)), c.row);
}

const AppMode kStd = AppMode::standard;
const AppMode kAdv = AppMode::advanced;
const AppMode kPro = AppMode::pro;

// In a row ending in {}, {} the first pair of braces is a default CleanupFacts and the second an
// empty expected row. Neighbouring rows mostly vary the mode or the known export, which shows what
// each of them decides.
INSTANTIATE_TEST_SUITE_P(
    Table, Slots,
    ::testing::Values(
        SlotCase{NavTab::scan, kStd, false, {}, {"start.scan"}},
        SlotCase{NavTab::scan, kPro, true, {}, {"start.scan"}},
        SlotCase{NavTab::automation, kStd, false, {}, {"auto.labelNow"}},
        SlotCase{NavTab::automation, kAdv, true, {}, {"auto.labelNow"}},
        // "Add folder" leaves the standard mode once an export is known
        SlotCase{NavTab::exportTab, kStd, false, {}, {"exp.addExisting~", "exp.choose"}},
        SlotCase{NavTab::exportTab, kStd, true, {}, {"exp.choose"}},
        SlotCase{NavTab::exportTab, kAdv, true, {}, {"exp.addExisting~", "exp.choose"}},
        SlotCase{NavTab::exportTab, kPro, true, {}, {"exp.addExisting~", "exp.choose"}},
        // the free-space tab: nothing off its pick stage
        SlotCase{NavTab::cleanup, kPro, true, {}, {}},
        SlotCase{NavTab::cleanup,
                 kPro,
                 true,
                 [] {
                     // Everything else is ready, yet the row is empty rather than disabled:
                     // without a free section the slots are absent.
                     CleanupFacts c = readyToChoose();
                     c.sectionFree = false;
                     return c;
                 }(),
                 {}},
        SlotCase{NavTab::cleanup,
                 kPro,
                 true,
                 [] {
                     // The same outcome from the other side: leaving the pick stage also removes
                     // the slots instead of greying them out.
                     CleanupFacts c = readyToChoose();
                     c.stagePick = false;
                     return c;
                 }(),
                 {}},
        SlotCase{NavTab::cleanup, kStd, true, readyToChoose(), {"fr.page.choose"}},
        SlotCase{
            NavTab::cleanup, kAdv, true, readyToChoose(), {"cl.btn.recheck~", "fr.page.choose"}},
        SlotCase{NavTab::cleanup,
                 kPro,
                 true,
                 [] {
                     // While busy both slots stay in place and are disabled, unlike the two empty
                     // rows above. The mode is pro, so the secondary recheck slot is part of the
                     // row.
                     CleanupFacts c = readyToChoose();
                     c.busy = true;
                     c.readyToChoose = false;
                     return c;
                 }(),
                 {"cl.btn.recheck~!", "fr.page.choose!"}},
        // no eligible message: "Choose" stays disabled even when all else is ready
        SlotCase{NavTab::cleanup,
                 kStd,
                 true,
                 [] {
                     // readyToChoose stays true here, so the disabled mark can only come from
                     // anyEligible.
                     CleanupFacts c = readyToChoose();
                     c.anyEligible = false;
                     return c;
                 }(),
                 {"fr.page.choose!"}},
        SlotCase{NavTab::cleanup,
                 kStd,
                 true,
                 [] {
                     // This is the anyExport of the facts, not the one of the case, which remains
                     // true. The slot has to be disabled by the facts alone.
                     CleanupFacts c = readyToChoose();
                     c.anyExport = false;
                     return c;
                 }(),
                 {"fr.page.choose!"}},
        SlotCase{NavTab::history, kStd, true, {}, {}},
        SlotCase{NavTab::history, kAdv, true, {}, {"act.csv~"}},
        SlotCase{NavTab::history, kPro, false, {}, {"act.csv~"}},
        SlotCase{NavTab::about, kStd, true, {}, {}},
        SlotCase{NavTab::about, kPro, true, readyToChoose(), {}}));

TEST(Slots, TheHistorySlotCarriesItsHelp) {
    const auto row = ActionSlots::slotsFor(NavTab::history, kAdv, false, {});
    // An assertion that ends the test, because the next lines index row[0] and an empty list has
    // no such element.
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].helpKey, "hist.btn.help");
    EXPECT_EQ(row[0].action, Action::historyCsv);
}

TEST(Slots, TheProgressNoteNeedsABusyPickStageWithoutPercentage) {
    // One state that gives the note, then one departure from it per check: another tab, a known
    // percentage, no work going on, the feature switched off. Each variant is a fresh value, so no
    // change leaks into the next check.
    CleanupFacts busy = pickStage();
    busy.busy = true;
    EXPECT_TRUE(ActionSlots::progressNote(NavTab::cleanup, busy));
    EXPECT_FALSE(ActionSlots::progressNote(NavTab::exportTab, busy));
    CleanupFacts counting = busy;
    // Still busy, but with a percentage known the note gives way.
    counting.checkPctKnown = true;
    EXPECT_FALSE(ActionSlots::progressNote(NavTab::cleanup, counting));
    CleanupFacts idle = pickStage();
    EXPECT_FALSE(ActionSlots::progressNote(NavTab::cleanup, idle));
    CleanupFacts off = busy;
    off.enabled = false;
    EXPECT_FALSE(ActionSlots::progressNote(NavTab::cleanup, off));
}

Attn item(const QString& id) {
    Attn a;
    a.id = id;
    // The text is derived from the id, "noscan" giving "noscan text", so a test can tell which of
    // the two fields reached the list.
    a.text = id + " text";
    return a;
}

QStringList ids(const QList<Attn>& items) {
    QStringList out;
    for (const Attn& a : items)
        out << a.id;
    return out;
}

TEST(AttentionFilter, TheScanReminderOnlyOnTheScanAndAutomationTabs) {
    // Only "noscan" depends on the tab. It sits in the middle of the list to show that taking it
    // out leaves the order of the others alone.
    const QList<Attn> all{item("paused"), item("noscan"), item("stale"), item("orphans")};
    for (NavTab tab : {NavTab::scan, NavTab::automation})
        EXPECT_EQ(ids(HomeState::filteredAttention(all, tab)),
                  (QStringList{"paused", "noscan", "stale", "orphans"}));
    // Together with the loop above this names six tabs; a new tab has to be added to one of the
    // two loops to be covered.
    for (NavTab tab : {NavTab::exportTab, NavTab::cleanup, NavTab::history, NavTab::about})
        EXPECT_EQ(ids(HomeState::filteredAttention(all, tab)),
                  (QStringList{"paused", "stale", "orphans"}));
    EXPECT_TRUE(HomeState::filteredAttention({}, NavTab::scan).isEmpty());
}

// One row feeds two functions, because the panel and the page are decided from the same three
// inputs and have to agree.
struct SideCase {
    AppMode mode;
    NavTab tab;
    HomePage page;
    bool side;
    const char* shown;
};

class SidePanel : public ::testing::TestWithParam<SideCase> {};

TEST_P(SidePanel, StandsBesideThePage) {
    const SideCase& c = GetParam();
    // The two functions take their arguments in a different order: mode before tab here, tab
    // before mode in pageFor.
    EXPECT_EQ(HomeState::sidePanelFor(c.mode, c.tab, c.page), c.side);
    EXPECT_EQ(HomeState::pageFor(c.tab, c.mode, c.page), QString::fromLatin1(c.shown));
}

// The panel appears in these rows only when three things meet: pro mode, a tab other than scan,
// and the main page. Pro on the scan tab gets "ProOverview" as its page instead, and the diagnosis
// page drops the panel even in pro.
INSTANTIATE_TEST_SUITE_P(
    Table, SidePanel,
    ::testing::Values(SideCase{kPro, NavTab::scan, HomePage::main, false, "ProOverview"},
                      SideCase{kAdv, NavTab::scan, HomePage::main, false, "StartView"},
                      SideCase{kStd, NavTab::scan, HomePage::main, false, "StartView"},
                      SideCase{kPro, NavTab::automation, HomePage::main, true, "AutomationScreen"},
                      SideCase{kPro, NavTab::exportTab, HomePage::main, true, "ExportPage"},
                      SideCase{kPro, NavTab::cleanup, HomePage::main, true, "CleanupScreen"},
                      SideCase{kPro, NavTab::history, HomePage::main, true, "HistoryScreen"},
                      SideCase{kPro, NavTab::about, HomePage::main, true, "AboutScreen"},
                      SideCase{kPro, NavTab::about, HomePage::diagnosis, false, "DiagnosisPage"},
                      SideCase{kAdv, NavTab::about, HomePage::diagnosis, false, "DiagnosisPage"},
                      SideCase{kAdv, NavTab::exportTab, HomePage::main, false, "ExportPage"},
                      SideCase{kStd, NavTab::history, HomePage::main, false, "HistoryScreen"}));

class HomeStateTest : public HomeTest {
protected:
    // Declared before home so that it is destroyed after it: members go in reverse order, and home
    // is bound to this model.
    Model model;
    HomeState home;
    void SetUp() override {
        HomeTest::SetUp();
        home.setModel(&model);
    }
};

TEST_F(HomeStateTest, NoticesAreHiddenOnTheScanTabOnly) {
    // Both texts are set once, before any tab change. Finding them again on the later tabs shows
    // that the scan tab hides them without clearing them in the model.
    model.setMessage(QStringLiteral("Saved."));
    model.setErrorText(QStringLiteral("It failed."));
    model.setTab(NavTab::scan);
    EXPECT_EQ(home.message(), "");
    EXPECT_EQ(home.errorText(), "");
    for (NavTab tab :
         {NavTab::automation, NavTab::exportTab, NavTab::cleanup, NavTab::history, NavTab::about}) {
        model.setTab(tab);
        EXPECT_EQ(home.message(), "Saved.");
        EXPECT_EQ(home.errorText(), "It failed.");
    }
}

TEST_F(HomeStateTest, TheAboutTabHasNoActionBar) {
    for (NavTab tab :
         {NavTab::scan, NavTab::automation, NavTab::exportTab, NavTab::cleanup, NavTab::history}) {
        model.setTab(tab);
        EXPECT_TRUE(home.actionBar());
    }
    model.setTab(NavTab::about);
    EXPECT_FALSE(home.actionBar());
}

TEST_F(HomeStateTest, TheAttentionItemsReachTheListFiltered) {
    // The list is set directly instead of being built from the model's state, so this test depends
    // on the filter alone.
    model.health()->setAttention({item("noscan"), item("stale")});
    model.setTab(NavTab::scan);
    ASSERT_EQ(home.attention().size(), 2);
    EXPECT_EQ(home.attention()[0].toMap()["text"], "noscan text");
    EXPECT_TRUE(home.hiddenAttention().isEmpty());
    model.setTab(NavTab::history);
    ASSERT_EQ(home.attention().size(), 1);
    EXPECT_EQ(home.attention()[0].toMap()["id"], "stale");
    // What the filter withholds is reported by id, so the shown and the hidden items together
    // still account for the whole list.
    EXPECT_EQ(home.hiddenAttention(), QStringList{"noscan"});
}

TEST_F(HomeStateTest, TheBarShowsTheSlotTitlesOfTheStoredTab) {
    ActionBarState bar;
    bar.setModel(&model);
    model.setTab(NavTab::exportTab);
    // A reference to the bar's own list, not a copy: the count read after the step change at the
    // end is the current one.
    const KeyedListModel& row = *bar.actionSlots();
    ASSERT_EQ(row.rowCount(), 2); // no export known yet
    EXPECT_EQ(row.valuesOf(row.rows()[0])["title"], "Add folder");
    EXPECT_FALSE(row.valuesOf(row.rows()[0])["primary"].toBool());
    EXPECT_EQ(row.valuesOf(row.rows()[1])["title"], "New");
    // An index into the row, not a count: "Add folder" at 0 is secondary, so the main action is
    // "New" at 1.
    EXPECT_EQ(bar.mainSlot(), 1);
    // the flow's tab does not decide: the stored tab does
    model.setStep(Step::scanning);
    EXPECT_EQ(row.rowCount(), 2);
}

} // namespace
