// The pro overview's figures: the age of the last scan, the months of moved messages, the four
// stage cards and the status words of the recent rows.
#include "freespace/CleanupModel.h"
#include "model/HealthFlow.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"
#include "ui/pro/ProOverviewRules.h"

#include <gtest/gtest.h>

using namespace ProOverviewRules;

namespace {

class ProOverviewRulesTest : public HomeTest {
protected:
    QDateTime now{QDate(2026, 3, 14), QTime(9, 30)};
    FakeClock clock{now};
    platform::HomeFolderDouble home{testing_support::baseDir()};
    // Built after the clock and the home folder double, and destroyed before them, so both are in
    // place for its whole life.
    Model model;

    // Negative hours give a stamp in the future. The format drops the seconds, which are zero in
    // `now`.
    QString stampBefore(qint64 hours) const {
        return now.addSecs(-hours * 3600).toString("yyyy-MM-dd HH:mm");
    }
    // The cards are worked out afresh on every call, so a test changes the model and calls again.
    // An empty stamp stands for no free space run.
    QList<StageCard> cards(const QString& latestFree = {}) {
        return stageCards(model, *model.cleanup(), {latestFree, now});
    }
};

// The count is passed as text, as the history holds it, so that malformed counts can be tried too.
HistoryEvent cleanup(const QString& ts, const QString& a) {
    return HistoryEvent(ts, "cleanup", a, "1");
}

} // namespace

TEST_F(ProOverviewRulesTest, AgeOfAStamp) {
    EXPECT_EQ(ago(model, stampBefore(23), now), "Today");
    // Age goes by full 24-hour spans, not calendar days: 47 hours before 09:30 on 14 March is
    // 10:30 on 12 March, yet one full span makes it "Yesterday".
    EXPECT_EQ(ago(model, stampBefore(47), now), "Yesterday");
    EXPECT_EQ(ago(model, stampBefore(24 * 9 + 1), now), "9 days ago");
    // A stamp 30 hours ahead counts as today, not as a negative age.
    EXPECT_EQ(ago(model, stampBefore(-30), now), "Today");
    EXPECT_EQ(ago(model, "", now), "\u2014");
    EXPECT_EQ(ago(model, "not a stamp", now), "\u2014");
}

TEST(ProOverviewMonths, SixMonthsOldestFirstWithTotals) {
    MonthTotals totals;
    // March adds up 5 and "+7" to 12. The empty count and "x" add nothing, and the purge line is
    // no cleanup, so February stays at 0.
    for (const HistoryEvent& e :
         {cleanup("2026-03-02 10:00", "5"), cleanup("2026-03-09 10:00", "+7"),
          cleanup("2026-01-20 10:00", ""), cleanup("2025-12-01 10:00", "x"),
          cleanup("2025-10-31 10:00", "4"), cleanup("2025-09-30 10:00", "50"),
          HistoryEvent("2026-02-01 10:00", "purge", "9", "1")})
        addEvent(totals, e);
    // The six months include the current one, so they start in October and the 50 of September
    // falls outside.
    const QList<Bar> bars = movedByMonth(totals, QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    EXPECT_EQ(bars, (QList<Bar>{
                        {"Oct", 4}, {"Nov", 0}, {"Dec", 0}, {"Jan", 0}, {"Feb", 0}, {"Mar", 12}}));
}

TEST(ProOverviewMonths, MonthEndsClampInsteadOfSkippingAMonth) {
    // 31 August less six months would be a 31 February: it is the end of February.
    const QList<Bar> bars =
        movedByMonth({{"2026-02", 3}}, QDateTime(QDate(2026, 8, 31), QTime(12, 0)));
    QStringList labels;
    for (const Bar& b : bars)
        labels << b.label;
    EXPECT_EQ(labels, (QStringList{"Mar", "Apr", "May", "Jun", "Jul", "Aug"}));
    // One month before 31 March has to clamp to 28 February; running over into March would lose
    // the bar with the 3.
    const QList<Bar> march =
        movedByMonth({{"2026-02", 3}}, QDateTime(QDate(2026, 3, 31), QTime(12, 0)));
    EXPECT_EQ(march.at(4), (Bar{"Feb", 3}));
}

TEST_F(ProOverviewRulesTest, CardsBeforeAnything) {
    const QList<StageCard> c = cards();
    ASSERT_EQ(c.size(), 4);
    // A missing scan alone leaves the dot at "ok", while automation that is off and a missing
    // export turn theirs to "warn" below.
    EXPECT_EQ(c[0], (StageCard{"Scan", "\u2014", "since the last scan", "Not scanned yet", "mute",
                               "ok", "scan"}));
    EXPECT_EQ(c[1].big, "0");
    EXPECT_EQ(c[1].foot, "Automation: Off");
    EXPECT_EQ(c[1].dot, "warn");
    EXPECT_EQ(c[2].big, "\u2014");
    EXPECT_EQ(c[2].foot, "No export yet");
    EXPECT_EQ(c[2].dot, "warn");
    EXPECT_EQ(c[2].tab, "export");
    EXPECT_EQ(c[3], (StageCard{"Free space", "\u2014", "messages ready to free",
                               "Open Free space to check", "mute", "neutral", "cleanup"}));
}

TEST_F(ProOverviewRulesTest, ScanCardTurnsAmberWhenStaleWithoutSchedule) {
    Model::StatusInfo status;
    status.lastScan = stampBefore(24 * 8);
    model.health()->setStatus(status);
    EXPECT_EQ(cards()[0].dot, "warn");
    EXPECT_EQ(cards()[0].big, "8 days ago");
    EXPECT_TRUE(cards()[0].foot.startsWith("Last scan: "));
    // The scan is as old as before; the schedule alone clears the warning, and it changes the
    // automation card as well.
    status.sched = Sched::h1;
    model.health()->setStatus(status);
    EXPECT_EQ(cards()[0].dot, "ok");
    EXPECT_EQ(cards()[1].dot, "ok");
    EXPECT_EQ(cards()[1].foot, "Automation: Every hour");
}

TEST_F(ProOverviewRulesTest, FreeSpaceCardCountsTheSummary) {
    Cleanup::Candidate a;
    a.meta.account = "Work";
    a.meta.folder = "Inbox";
    a.meta.path = "a.eml";
    a.bytes = 10;
    // The copy gets a path of its own, so the plan holds two distinct messages. The card shows
    // their number, not their bytes.
    Cleanup::Candidate b = a;
    b.meta.path = "b.eml";
    model.cleanup()->setSummary(Cleanup::Plan{{a, b}, {}});
    const StageCard card = cards("2026-03-14 08:00")[3];
    EXPECT_EQ(card.big, "2");
    EXPECT_EQ(card.dot, "ok");
    EXPECT_EQ(card.foot, "Today, 08:00");
    // The same summary without a stamp: the figure comes from the plan, the foot from the last
    // run.
    EXPECT_EQ(cards()[3].foot, "never");
    // An empty plan is still a result: it shows "0" with "ok", whereas no plan at all shows a dash
    // with "neutral".
    model.cleanup()->setSummary(Cleanup::Plan{});
    EXPECT_EQ(cards()[3].big, "0");
    EXPECT_EQ(cards()[3].dot, "ok");
}

TEST_F(ProOverviewRulesTest, ExportCardWithAnExport) {
    ExportInfo e;
    e.at = "2026-03-10 09:15";
    e.count = 1234;
    e.root = testing_support::baseDir() + "/Exports/A/";
    e.ok = true;
    model.exports()->setLastExport(e);
    const StageCard card = cards()[2];
    EXPECT_EQ(card.big, "1,234");
    EXPECT_EQ(card.caption, "messages in the last export");
    EXPECT_FALSE(card.foot.isEmpty());
    // The foot's wording and tone are left open here; what is fixed is that the dot is "ok" only
    // with an "ok" tone.
    EXPECT_EQ(card.dot, card.footTone == "ok" ? "ok" : "warn");
}

// A status other than 0 decides alone: kind 1 with `ok` false still reads as finished. With status
// 0, kind 2 goes by `ok`, and kinds 3 and 4 get no word.
TEST(ProStatusLook, StatusRulesComeFirst) {
    struct Case {
        int kind;
        bool ok;
        int status;
        StatusLook look;
    } cases[] = {
        {2, true, 3, {"hist.s.canceled", "err"}},
        {2, true, 2, {"hist.s.interrupted", "warn"}},
        {1, false, 1, {"hist.s.finished", "ok"}},
        {2, true, 0, {"hist.verified", "ok"}},
        {2, false, 0, {"hist.incomplete", "warn"}},
        {3, true, 0, {"", "mute"}},
        {4, false, 0, {"", "mute"}},
    };
    for (const Case& c : cases) {
        HistRow row;
        row.kind = c.kind;
        row.ok = c.ok;
        row.status = c.status;
        EXPECT_EQ(statusOf(row), c.look) << c.kind << " " << c.status;
    }
}
