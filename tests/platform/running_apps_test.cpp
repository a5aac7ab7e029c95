/*
 * Checks how MailClientApps answers for the mail client from a facts file in the mailbox folder.
 * The tests change the file through the fixture's write() and then question the object. An object
 * already made has to follow later rewrites, both in its direct answers and through its terminated
 * signal. That signal comes while the event loop runs, so the tests wait for it with qWaitFor.
 */
#include "platform/MailClientFacts.h"
#include "platform/RunningApps.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTest>

namespace {

using platform::MailClientApps;
using platform::MailClientFacts;
using platform::mailClientId;

class MailClientAppsTest : public HomeTest {
protected:
    QString root() const { return testing_support::baseDir() + QStringLiteral("/Mailbox"); }
    void write(const MailClientFacts& facts) {
        QDir().mkpath(root());
        // commit() puts the finished file in place by a rename, so a reader meets the old facts or
        // the new ones, never half of them.
        QSaveFile file(root() + u'/' + MailClientFacts::fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(facts.serialize());
        ASSERT_TRUE(file.commit());
    }
};

TEST_F(MailClientAppsTest, ReportsTheClientFromItsFacts) {
    MailClientFacts facts;
    facts.launchedAt = 1773480000;
    facts.location = QStringLiteral("/opt/mail-client");
    write(facts);
    const MailClientApps apps(root());
    const auto running = apps.running(mailClientId);
    ASSERT_EQ(running.size(), 1);
    EXPECT_EQ(running[0].launched, 1773480000.0);
    EXPECT_EQ(apps.location(mailClientId), QStringLiteral("/opt/mail-client"));
    EXPECT_TRUE(apps.running(QStringLiteral("org.example.other")).isEmpty());

    facts.launchedAt = 0; // no launch date known
    write(facts);
    // value(0) yields a default entry for an empty list, where running[0] would be out of range.
    EXPECT_EQ(apps.running(mailClientId).value(0).launched, std::nullopt);
    facts.running = false;
    write(facts);
    EXPECT_TRUE(apps.running(mailClientId).isEmpty());
}

TEST_F(MailClientAppsTest, AutomationStatusFollowsTheStoredPermission) {
    // A client that is not running gives -600 for a stored grant and a stored denial alike. While
    // it runs, the stored word decides, and a word outside the known three, such as "sometimes",
    // gives -1.
    const struct {
        bool running;
        const char* stored;
        int status;
    } cases[] = {
        {true, "allowed", 0},    {true, "denied", -1743},  {true, "not-asked", -1744},
        {true, "sometimes", -1}, {false, "allowed", -600}, {false, "denied", -600},
    };
    for (const auto& c : cases) {
        MailClientFacts facts;
        facts.running = c.running;
        facts.automation = QString::fromLatin1(c.stored);
        write(facts);
        EXPECT_EQ(MailClientApps(root()).automationStatus(mailClientId), c.status) << c.stored;
    }
}

TEST_F(MailClientAppsTest, TerminationFiresWhenTheClientStopsOrRestarts) {
    MailClientFacts facts;
    facts.launchedAt = 100;
    write(facts);
    // Made after the first write, so it starts from a running client launched at 100; the changes
    // below are measured against that.
    MailClientApps apps(root());
    QSignalSpy terminated(&apps, &platform::RunningApps::terminated);

    // Only the location differs here. Had it counted as an exit, the stop that follows would bring
    // the count to 2.
    facts.location = QStringLiteral("/elsewhere"); // not an exit
    write(facts);
    facts.running = false;
    write(facts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated.count() == 1; }));
    EXPECT_EQ(terminated.at(0).at(0).toString(), mailClientId);

    facts.running = true;
    facts.launchedAt = 200; // started again: no exit
    write(facts);
    // An absence cannot be waited for, so this gives a wrong signal time to show up, and gives the
    // new launch time 200 a chance to be noticed before it changes again.
    QTest::qWait(100);
    EXPECT_EQ(terminated.count(), 1);
    // The file says running before and after, so the change from 200 to 300 is the only trace of
    // the exit.
    facts.launchedAt = 300; // quit and launched anew between two looks
    write(facts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminated.count() == 2; }));
}

} // namespace
