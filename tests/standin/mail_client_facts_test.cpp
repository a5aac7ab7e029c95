#include "platform/MailClientFacts.h"

#include <gtest/gtest.h>

TEST(MailClientFacts, ParsesWhatItWritesAndDefaultsTheRest) {
    platform::MailClientFacts facts;
    facts.running = false;
    facts.launchedAt = 1797389624;
    facts.newClient = true;
    facts.automation = "denied";
    facts.location = "/opt/mail\tclient";
    const platform::MailClientFacts back = platform::MailClientFacts::parse(facts.serialize());
    EXPECT_FALSE(back.running);
    EXPECT_EQ(back.launchedAt, 1797389624);
    EXPECT_TRUE(back.newClient);
    EXPECT_EQ(back.automation, "denied");
    EXPECT_EQ(back.location, "/opt/mail client");

    const auto defaults = platform::MailClientFacts::parse("unknown\tx\nrunning\n");
    EXPECT_TRUE(defaults.running);
    EXPECT_EQ(defaults.launchedAt, 0);
    EXPECT_FALSE(defaults.newClient);
    EXPECT_EQ(defaults.automation, "allowed");
    EXPECT_EQ(platform::MailClientFacts::read("/nonexistent").running, true);
}
