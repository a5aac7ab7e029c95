/*
 * Checks how the health part of the model turns the automation access and the last run's skip
 * reason into one check row. Each table row feeds both inputs to a fresh Model, and the test
 * compares the id, label, note and state of the single item that checks() returns.
 */
#include "model/Model.h"
#include "tests/support/TestHome.h"

namespace {

struct AccessCase {
    AutomationAccess automation;
    // Of the reasons in the table, "automation" forces the denied note and the warn state, even
    // over an allowed access, while "not-running" leaves the answer to the access.
    const char* skipReason;
    const char* note;
    CheckState state;
};

class AccessRow : public HomeTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(AccessRow, FollowsThePermissionUnlessTheLastRunWasRefusedForIt) {
    Model model;
    model.health()->setAutomation(GetParam().automation);
    LabelingStatus status;
    // The other status fields keep their defaults, so differences between rows come from the
    // access and this string.
    status.skipReason = GetParam().skipReason;
    model.health()->setStatus(status);
    const QList<CheckItem> checks = model.health()->checks();
    // Fatal on a mismatch, because the lines below index checks[0].
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0].id, "access");
    EXPECT_EQ(checks[0].label, "Access to Outlook");
    EXPECT_EQ(checks[0].note, GetParam().note);
    EXPECT_EQ(checks[0].state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccessRow,
    ::testing::Values(
        AccessCase{AutomationAccess::allowed, "", "allowed by the system", CheckState::ok},
        AccessCase{AutomationAccess::denied, "", "denied by the system", CheckState::warn},
        AccessCase{AutomationAccess::notAsked, "", "not requested yet", CheckState::idle},
        AccessCase{AutomationAccess::outlookClosed, "", "not checked (Outlook is not open)",
                   CheckState::idle},
        AccessCase{AutomationAccess::unknown, "", "could not be checked right now",
                   CheckState::idle},
        // A scheduled run refused for lack of permission outweighs a permission now granted.
        AccessCase{AutomationAccess::allowed, "automation", "denied by the system",
                   CheckState::warn},
        AccessCase{AutomationAccess::outlookClosed, "automation", "denied by the system",
                   CheckState::warn},
        AccessCase{AutomationAccess::allowed, "not-running", "allowed by the system",
                   CheckState::ok}));

} // namespace
