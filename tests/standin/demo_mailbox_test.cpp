// The demo mailbox generator: the mailbox appears whole under its final name, and the simulated
// mail client's location names that final folder, never the temporary one it was written in.
#include "platform/MailClientFacts.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QProcess>

using testing_support::baseDir;

TEST(DemoMailbox, LocationNamesTheFinalMailbox) {
    const QString root = baseDir() + "/demo-mailbox";
    QDir(root).removeRecursively();
    QProcess generator;
    generator.start("python3", {testing_support::sourceDir() + "/tools/demo/make_demo_mailbox.py",
                                root, "--messages", "40"});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    EXPECT_FALSE(QDir(root + ".partial").exists());
    const platform::MailClientFacts facts = platform::MailClientFacts::read(root);
    EXPECT_EQ(facts.location, QDir(root).absolutePath());
    EXPECT_TRUE(facts.running);
}
