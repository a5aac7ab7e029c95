/*
 * Checks the small text form of MailClientFacts and the watch that rereads it from a mailbox
 * folder. Facts go through serialize and parse, with defaults for what the text lacks, and the
 * watch must follow the file from absent to written, rewritten in place and replaced.
 */
#include "platform/MailClientFacts.h"
#include "tests/support/TestHome.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(MailClientFacts, ParsesWhatItWritesAndDefaultsTheRest) {
    platform::MailClientFacts facts;
    facts.running = false;
    facts.launchedAt = 1797389624;
    facts.newClient = true;
    facts.automation = "denied";
    // A tab separates key from value in the text, so one inside a value comes back as a space.
    facts.location = "/opt/mail\tclient";
    const platform::MailClientFacts back = platform::MailClientFacts::parse(facts.serialize());
    EXPECT_FALSE(back.running);
    EXPECT_EQ(back.launchedAt, 1797389624);
    EXPECT_TRUE(back.newClient);
    EXPECT_EQ(back.automation, "denied");
    EXPECT_EQ(back.location, "/opt/mail client");

    // An unknown key is passed over, and a key with no value leaves its default standing.
    const auto defaults = platform::MailClientFacts::parse("unknown\tx\nrunning\n");
    EXPECT_TRUE(defaults.running);
    EXPECT_EQ(defaults.launchedAt, 0);
    EXPECT_FALSE(defaults.newClient);
    EXPECT_EQ(defaults.automation, "allowed");
    EXPECT_EQ(platform::MailClientFacts::read("/nonexistent").running, true);
}

TEST(MailClientFacts, AWatchSeesEveryChangeOfTheFile) {
    testing_support::clearBase();
    const QString root = testing_support::baseDir() + "/Mailbox";
    QDir().mkpath(root);
    const QString file = root + "/" + platform::MailClientFacts::fileName();
    platform::MailClientFactsWatch watch(root);
    EXPECT_TRUE(watch.now().running); // no file: the defaults

    platform::MailClientFacts facts;
    facts.running = false;
    testing_support::writeFile(file, facts.serialize());
    EXPECT_FALSE(watch.now().running);
    // Asked again with the file unchanged, the watch must keep its answer and not fall back to the
    // defaults.
    EXPECT_FALSE(watch.now().running);

    // Rewritten in place to the same size, at once: a file this young is always read again.
    facts.running = true;
    testing_support::writeFile(file, facts.serialize());
    EXPECT_TRUE(watch.now().running);

    // QFile::rename refuses an existing target, so the old file goes first; the new one then
    // arrives whole under the watched name.
    QFile::remove(file);
    facts.automation = "denied";
    testing_support::writeFile(file + ".new", facts.serialize());
    ASSERT_TRUE(QFile::rename(file + ".new", file));
    EXPECT_EQ(watch.now().automation, "denied");
}
