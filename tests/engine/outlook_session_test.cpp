/*
 * Checks how OutlookSession counts saves against a budget of 1000 for each launch of the mail
 * client. The launch time comes from a double of the running applications, and the count is kept
 * in State under outlookLaunch and outlookSaves. A launch time that differs from the stored one
 * starts the count again at zero, whichever call notices it first.
 */
#include "engine/OutlookSession.h"
#include "foundation/State.h"
#include "platform/RunningAppsDouble.h"
#include "tests/support/TestHome.h"

namespace {

using platform::mailClientId;

class OutlookSessionTest : public HomeTest {
protected:
    platform::RunningAppsDouble apps;
};

TEST_F(OutlookSessionTest, FirstLookStoresTheLaunchAndStartsAtZero) {
    // A quarter of a second is exact in binary, so the comparison and the stored text need no
    // tolerance.
    apps.launch(mailClientId, 1773480000.25);
    EXPECT_EQ(OutlookSession::launch(), 1773480000.25);
    EXPECT_EQ(OutlookSession::saves(), 0);
    EXPECT_EQ(State::get("outlookLaunch"), "1773480000.25");
    EXPECT_EQ(State::get("outlookSaves"), "0");
    EXPECT_EQ(OutlookSession::left(), 1000);
}

// What is left is 1000 minus the saves, never below 0: 45 saves leave 955 and 1200 leave 0. In the
// unreadable row "soon" reads as 0, close enough to 0.5 to be the same launch, so "many" counts as
// 0 yet stays stored.
TEST_F(OutlookSessionTest, BudgetFollowsTheLaunch) {
    const struct {
        const char* name;
        const char* storedLaunch;
        const char* storedSaves;
        std::optional<double> launch; // none: the client does not run
        int add;
        bool exhaust;
        qint64 saves;
        qint64 left;
        const char* savesAfter; // the stored value afterwards
    } cases[] = {
        {"same launch within 1.5 s", "1000", "40", 1001.5, 0, false, 40, 960, "40"},
        {"new launch after 2.5 s", "1000", "40", 1002.5, 0, false, 0, 1000, "0"},
        {"adding counts", "1000", "40", 1000, 5, false, 45, 955, "45"},
        {"adding after a relaunch starts anew", "1000", "40", 5000, 7, false, 7, 993, "7"},
        {"adding 0 changes nothing", "1000", "40", 1000, 0, false, 40, 960, "40"},
        {"adding -3 changes nothing", "1000", "40", 1000, -3, false, 40, 960, "40"},
        {"client not running: nothing is read or changed", "1000", "40", std::nullopt, 5, true, 0,
         1000, "40"},
        {"over budget: none left", "1000", "1200", 1000, 0, false, 1200, 0, "1200"},
        {"exhausted keeps a higher count", "1000", "1200", 1000, 0, true, 1200, 0, "1200"},
        {"exhausted raises to the budget", "1000", "300", 1000, 0, true, 1000, 0, "1000"},
        {"unreadable values count as 0", "soon", "many", 0.5, 0, false, 0, 1000, "many"},
        {"a signed count reads", "1000", "+12", 1000, 0, false, 12, 988, "+12"},
        {"not a number launch is a new launch", "nan", "40", 1000, 0, false, 0, 1000, "0"},
    };
    for (const auto& c : cases) {
        // Drops the State of the previous row.
        testing_support::clearBase();
        State::set("outlookLaunch", c.storedLaunch);
        State::set("outlookSaves", c.storedSaves);
        platform::RunningAppsDouble client;
        if (c.launch) client.launch(mailClientId, *c.launch);
        // Adding comes before any reading, so the relaunch row proves that add() itself resets:
        // launch 5000 against 1000 gives 0 + 7 = 7.
        OutlookSession::add(c.add);
        if (c.exhaust) OutlookSession::markExhausted();
        EXPECT_EQ(OutlookSession::saves(), c.saves) << c.name;
        EXPECT_EQ(OutlookSession::left(), c.left) << c.name;
        EXPECT_EQ(State::get("outlookSaves"), c.savesAfter) << c.name;
    }
}

TEST_F(OutlookSessionTest, NoLaunchDateMeansNoCounting) {
    apps.launch(mailClientId); // running, but the system gives no launch date
    EXPECT_EQ(OutlookSession::launch(), std::nullopt);
    OutlookSession::add(5);
    EXPECT_EQ(OutlookSession::saves(), 0);
    // Not even the 0 of a first look is stored, since there is no launch to tie it to.
    EXPECT_EQ(State::get("outlookSaves"), "");
}

} // namespace
