/*
 * Tests the reminder about a long time without a scan. The parameterized test feeds a status
 * straight into the health flow and calls notifyStale, then checks both the posted notification
 * and the reminder time kept in State, which spaces the reminders. The last test goes through
 * refresh instead, to show that a refresh raises the reminder by itself and that a repeat a minute
 * later adds none.
 */
#include "foundation/State.h"
#include "tests/model/StatusFixture.h"

namespace {

struct StaleCase {
    const char* name;
    Sched sched;
    QString lastScan;
    QString firstRun;
    QString notified;        // the stored time of the last reminder
    std::optional<int> days; // the reminder's day count; none: no reminder
};

class StaleReminder : public StatusTest, public ::testing::WithParamInterface<StaleCase> {};

// Now is 2026-03-14 09:30.
const QString kNow = "2026-03-14 09:30";

} // namespace

TEST_P(StaleReminder, RemindsAtMostWeekly) {
    const StaleCase& c = GetParam();
    State::set("notified.stale", c.notified);
    Model model;
    Model::StatusInfo status;
    status.sched = c.sched;
    status.lastScan = c.lastScan;
    status.firstRun = c.firstRun;
    model.health()->setStatus(status);
    model.health()->notifyStale();
    if (!c.days) {
        EXPECT_TRUE(notifications().isEmpty());
        // Without a reminder the stored time stays as it was, since moving it would push the next
        // reminder back.
        EXPECT_EQ(State::get("notified.stale"), c.notified);
        return;
    }
    EXPECT_EQ(notifications(),
              QStringList{QString("notify\tstale\tNo scan in %1 days\tOpen Dovane and scan, so new "
                                  "folders and messages get their labels.")
                              .arg(*c.days)});
    EXPECT_EQ(State::get("notified.stale"), kNow);
}

// Day counts run to 2026-03-14: from 03-07 it is 7, the first count that reminds, and from 02-12
// it is 16 + 14 = 30. The same seven days apply to the earlier reminder, and one that can't be
// parsed counts as none. The names become part of the test names, so they must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaleReminder,
    ::testing::Values(StaleCase{"schedule_on", Sched::h1, "2026-01-01 09:00", "", "", std::nullopt},
                      StaleCase{"six_days", Sched::off, "2026-03-08 09:00", "", "", std::nullopt},
                      StaleCase{"seven_days", Sched::off, "2026-03-07 09:00", "", "", 7},
                      StaleCase{"reminded_a_minute_ago", Sched::off, "2026-03-07 09:00", "",
                                "2026-03-14 09:29", std::nullopt},
                      StaleCase{"reminded_six_days_ago", Sched::off, "2026-03-01 09:00", "",
                                "2026-03-08 09:00", std::nullopt},
                      StaleCase{"reminded_a_week_ago", Sched::off, "2026-03-01 09:00", "",
                                "2026-03-07 09:00", 13},
                      StaleCase{"first_run_only", Sched::off, "", "2026-02-12 09:00", "", 30},
                      StaleCase{"never_ran", Sched::off, "", "", "", std::nullopt},
                      StaleCase{"unreadable_reminder", Sched::off, "2026-03-07 09:00", "", "soon",
                                7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, StaleReminderComesOnceAcrossRefreshes) {
    State::set("lastScan", "2026-03-01 09:00");
    Model model;
    ASSERT_TRUE(refresh(model));
    clock.advanceSecs(60);
    ASSERT_TRUE(refresh(model));
    EXPECT_EQ(notifications().size(), 1);
}
