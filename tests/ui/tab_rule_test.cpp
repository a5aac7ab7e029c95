/*
 * Checks the rule for when the shell's tabs can be used, and the fixed list of tabs.
 * TabStrip::rule is called without an instance or a model, so each table row is a complete input
 * with its expected answer.
 */
#include "ui/shell/TabStrip.h"

#include <gtest/gtest.h>

namespace {

struct RuleCase {
    Step step;
    bool cleanupWorking;
    bool restoring;
    bool usable;
};

class TabRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(TabRule, Decides) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(TabStrip::rule(c.step, c.cleanupWorking, c.restoring), c.usable);
}

// Tabs are usable only at home or ready with both flags false. The first two rows show that, the
// next five change the step alone, and the last three keep a good step and raise one flag, so each
// condition is seen to block by itself.
INSTANTIATE_TEST_SUITE_P(Table, TabRule,
                         ::testing::Values(RuleCase{Step::home, false, false, true},
                                           RuleCase{Step::ready, false, false, true},
                                           RuleCase{Step::scanning, false, false, false},
                                           RuleCase{Step::pickAccounts, false, false, false},
                                           RuleCase{Step::applying, false, false, false},
                                           RuleCase{Step::exporting, false, false, false},
                                           RuleCase{Step::working, false, false, false},
                                           RuleCase{Step::home, true, false, false},
                                           RuleCase{Step::home, false, true, false},
                                           RuleCase{Step::ready, true, false, false}));

TEST(TabStrip, ListsTheSixTabsInOrder) {
    EXPECT_EQ(TabStrip::tabs(),
              (QStringList{"scan", "automation", "export", "cleanup", "history", "about"}));
}

} // namespace
