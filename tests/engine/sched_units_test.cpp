/*
 * Tests the translation of launchd agents into systemd units, first as plain functions and then
 * through a manager that takes launchctl-style commands. The first tests hand a property map to
 * fromAgent and compare the service and timer text it returns, or expect nothing when the agent
 * cannot be expressed. The manager tests put a shell script in the place of systemctl, which logs
 * its calls and takes its answers from files beside it. A test therefore writes the answer files
 * before a command and looks at the log and the units folder after it.
 */
#include "platform/HomeFolderDouble.h"
#include "platform/PropertyList.h"
#include "platform/ServiceManager.h"
#include "platform/ServiceManagerUnits.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace {

namespace Units = platform::ServiceManagerUnits;

// Merges the schedule keys into a map with a fixed label, so an empty schedule gives an agent that
// is complete except for a time to run.
QVariantMap agent(const QVariantMap& schedule,
                  const QVariantList& arguments = {"/opt/dovane/bin/dovane", "--silent"}) {
    QVariantMap a{{"Label", "org.pelorandix.dovane"}, {"ProgramArguments", arguments}};
    a.insert(schedule);
    return a;
}

QVariantMap everyHour() {
    return {{"StartInterval", 3600}};
}

TEST(SchedUnitsTest, IntervalAgentBecomesServiceAndRepeatingTimer) {
    const auto units = Units::fromAgent(agent(everyHour()));
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(units->label, "org.pelorandix.dovane");
    EXPECT_EQ(units->service, "[Unit]\nDescription=org.pelorandix.dovane\n\n"
                              "[Service]\nType=oneshot\n"
                              "ExecStart=\"/opt/dovane/bin/dovane\" \"--silent\"\n");
    // OnActiveSec counts from the start of the timer and gives the first run; OnUnitActiveSec
    // counts from the last activation of the service and gives the repeats. With the second alone,
    // a service that has not run yet would offer no moment to count from.
    EXPECT_EQ(units->timer, "[Unit]\nDescription=org.pelorandix.dovane\n\n"
                            "[Timer]\nOnActiveSec=3600\nOnUnitActiveSec=3600\n"
                            "Unit=org.pelorandix.dovane.service\n\n"
                            "[Install]\nWantedBy=timers.target\n");
}

TEST(SchedUnitsTest, CalendarAgentBecomesPersistentCalendarTimer) {
    // A field left out becomes an asterisk and the seconds are fixed at 00. Weekday 5, Hour 11,
    // Minute 0 has no month or day, hence "Fri *-*-* 11:00:00"; Weekday 7 alone means each minute
    // of Sunday. Both 0 and 7 stand for Sunday.
    const struct {
        QVariantMap calendar;
        const char* onCalendar;
    } cases[] = {
        {{{"Weekday", 5}, {"Hour", 11}, {"Minute", 0}}, "Fri *-*-* 11:00:00"},
        {{{"Weekday", 0}, {"Hour", 9}, {"Minute", 30}}, "Sun *-*-* 09:30:00"},
        {{{"Weekday", 7}}, "Sun *-*-* *:*:00"},
        {{{"Month", 2}, {"Day", 29}, {"Hour", 23}, {"Minute", 59}}, "*-02-29 23:59:00"},
        {{}, "*-*-* *:*:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onCalendar);
        const auto units = Units::fromAgent(agent({{"StartCalendarInterval", c.calendar}}));
        ASSERT_TRUE(units.has_value());
        // The line breaks on both sides make this a match of whole lines, so extra text after the
        // time would fail. Persistent=true lets systemd catch up on a run missed while the machine
        // was off.
        EXPECT_TRUE(units->timer.contains(QByteArray("\nOnCalendar=") + c.onCalendar +
                                          "\nPersistent=true\n"));
        EXPECT_FALSE(units->timer.contains("OnActiveSec"));
    }
}

TEST(SchedUnitsTest, ArgumentsAreQuotedForSystemd) {
    // systemd expands % and $ even inside double quotes, so both are doubled to stay literal,
    // while quotes and backslashes get a backslash. An empty argument becomes a pair of quotes, or
    // it would vanish from the command line. Control characters, the Unicode line separator and a
    // lone semicolon, which separates commands in ExecStart, are refused instead of escaped.
    const struct {
        const char* argument;
        const char* quoted; // nullptr: refused
    } cases[] = {
        {"/Users/Ana Pop/dovane", "\"/Users/Ana Pop/dovane\""},
        {"100%", "\"100%%\""},
        {"%h/x", "\"%%h/x\""},
        {"$HOME", "\"$$HOME\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"ăîș", "\"ăîș\""},
        {"", "\"\""},
        {"a\nb", nullptr},
        {"a\tb", nullptr},
        {"a\rb", nullptr},
        {"a\x7f", nullptr},
        {"a\u2028b", nullptr},
        {";", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const auto quoted = Units::quoteArgument(QString::fromUtf8(c.argument));
        if (c.quoted)
            EXPECT_EQ(quoted, QString::fromUtf8(c.quoted));
        else
            EXPECT_FALSE(quoted.has_value());
    }
}

TEST(SchedUnitsTest, AgentsThatCannotBeExpressedAreRefused) {
    // The label also names the unit files, so one with a path in it would place them in another
    // folder.
    QVariantMap badLabel = agent(everyHour());
    badLabel["Label"] = "../evil";
    QVariantMap slashLabel = agent(everyHour());
    slashLabel["Label"] = "a/b";
    QVariantMap noLabel = agent(everyHour());
    noLabel.remove("Label");
    // Each entry departs from a valid agent in one respect, so its name tells which rule was
    // broken. Hours end at 23 and weekdays at 7, and 60.0 is refused because an interval must be
    // an integer by type. A line break in an argument would begin a new directive in the service
    // file.
    const struct {
        const char* name;
        QVariantMap agent;
    } cases[] = {
        {"label with dots first", badLabel},
        {"label with a slash", slashLabel},
        {"no label", noLabel},
        {"relative program", agent(everyHour(), {"dovane", "--silent"})},
        {"no arguments", agent(everyHour(), {})},
        {"arguments not texts", agent(everyHour(), {"/bin/x", 3})},
        {"line break in an argument",
         agent(everyHour(), {"/bin/x", "--silent\nExecStartPost=/bin/rm"})},
        {"no schedule", agent({})},
        {"zero interval", agent({{"StartInterval", 0}})},
        {"real interval", agent({{"StartInterval", 60.0}})},
        {"hour out of range", agent({{"StartCalendarInterval", QVariantMap{{"Hour", 24}}}})},
        {"weekday out of range", agent({{"StartCalendarInterval", QVariantMap{{"Weekday", 8}}}})},
        {"calendar not a dictionary", agent({{"StartCalendarInterval", "Fri"}})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Units::fromAgent(c.agent).has_value()) << c.name;
}

// The systemd form driven against a recording systemctl: a script that logs its arguments,
// prints show.txt for "show" and exits with status-<verb> when that file exists.
class SystemdManagerTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // In the script $2 is the verb, because $1 is --user. After answer("enable", 1) the file
        // status-enable holds 1, so "--user enable --now ..." exits with 1; a verb without such a
        // file exits with 0. The show text is printed before the status is looked up, so show can
        // print and still fail.
        testing_support::writeFile(tool(),
                                   "#!/bin/sh\n"
                                   "dir=$(dirname \"$0\")\n"
                                   "echo \"$*\" >> \"$dir/calls.log\"\n"
                                   "[ \"$2\" = show ] && cat \"$dir/show.txt\"\n"
                                   "[ -f \"$dir/status-$2\" ] && exit $(cat \"$dir/status-$2\")\n"
                                   "exit 0\n");
        // The script needs the execute bit to be started as a program.
        QFile::setPermissions(tool(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        testing_support::writeFile(plist(),
                                   platform::PropertyList::toXml(agent(everyHour())).value());
    }

    QString tool() const { return bin_.path() + "/systemctl"; }
    QString plist() const {
        return home_.path() + "/Library/LaunchAgents/org.pelorandix.dovane.plist";
    }
    QString units() const { return home_.path() + "/units"; }
    // For user id 1000 this is gui/1000. The manager accepts the domain of the current user, so
    // the id has to be asked for at run time.
    QString domain() const { return QStringLiteral("gui/%1").arg(::getuid()); }
    QString target() const { return domain() + "/org.pelorandix.dovane"; }
    // One entry for each run of the tool, its arguments joined by spaces. Skipping empty parts
    // drops the piece after the final line break.
    QStringList calls() const {
        return QString::fromUtf8(testing_support::readFile(bin_.path() + "/calls.log"))
            .split('\n', Qt::SkipEmptyParts);
    }
    // The answer stays in force for later calls with the same verb, until it is overwritten.
    void answer(const char* verb, int status) {
        testing_support::writeFile(bin_.path() + "/status-" + verb, QByteArray::number(status));
    }
    void show(const QByteArray& text) {
        testing_support::writeFile(bin_.path() + "/show.txt", text);
    }
    // True if either file is there, so a false result proves that both are gone.
    bool unitsExist() const {
        return QFileInfo::exists(units() + "/org.pelorandix.dovane.service") ||
               QFileInfo::exists(units() + "/org.pelorandix.dovane.timer");
    }

    // The order of these members matters: homeSeam_ and manager_ are built from the paths of the
    // two folders, and are destroyed before the folders are deleted.
    QTemporaryDir bin_;
    QTemporaryDir home_;
    platform::HomeFolderDouble homeSeam_{home_.path()};
    platform::SystemdServiceManager manager_{units(), tool()};
};

TEST_F(SystemdManagerTest, BootstrapWritesUnitsAndEnablesTheTimer) {
    EXPECT_EQ(manager_.launchctl({"bootstrap", domain(), plist()}).status, 0);
    // The reload comes first because systemd has to read the new files before it can enable the
    // timer. The service is not enabled itself, since the timer starts it.
    EXPECT_EQ(calls(), QStringList({"--user daemon-reload",
                                    "--user enable --now org.pelorandix.dovane.timer"}));
    const auto expected = Units::fromAgent(agent(everyHour())).value();
    EXPECT_EQ(testing_support::readFile(units() + "/org.pelorandix.dovane.service"),
              expected.service);
    EXPECT_EQ(testing_support::readFile(units() + "/org.pelorandix.dovane.timer"), expected.timer);
}

TEST_F(SystemdManagerTest, FailedBootstrapLeavesNoUnits) {
    // enable is the last step of a bootstrap, so the units are already written when it fails and
    // have to be removed again.
    answer("enable", 1);
    EXPECT_EQ(manager_.launchctl({"bootstrap", domain(), plist()}).status, 1);
    EXPECT_FALSE(unitsExist());

    platform::SystemdServiceManager missingTool(units(), bin_.path() + "/no-such-tool");
    // -1 means that the tool could not be started, while the 1 above is the tool's own exit status
    // passed on.
    EXPECT_EQ(missingTool.launchctl({"bootstrap", domain(), plist()}).status, -1);
    EXPECT_FALSE(unitsExist());
}

TEST_F(SystemdManagerTest, AHungSystemctlIsKilledAndCountsAsFailed) {
    const QString hung = bin_.path() + "/hung-systemctl";
    // exec replaces the shell with sleep, so the kill hits the sleeping process itself and leaves
    // no child behind.
    testing_support::writeFile(hung, "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(hung, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::SystemdServiceManager manager(units(), hung, std::chrono::milliseconds(300));
    QElapsedTimer took;
    took.start();
    // The shell's convention for death by a signal: 128 + 9 = 137.
    EXPECT_EQ(manager.launchctl({"bootstrap", domain(), plist()}).status, 128 + SIGKILL);
    // Far above the limit of 300 ms, to allow for a slow machine, yet far below the 60 seconds of
    // the sleep, so passing proves that it was cut short.
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_FALSE(unitsExist());
}

TEST_F(SystemdManagerTest, BootstrapRefusesWhatItCannotLoad) {
    testing_support::writeFile(bin_.path() + "/bad.plist", "garbage");
    EXPECT_NE(manager_.launchctl({"bootstrap", domain(), bin_.path() + "/bad.plist"}).status, 0);
    EXPECT_NE(manager_.launchctl({"bootstrap", "gui/99999999", plist()}).status, 0);
    EXPECT_NE(manager_.launchctl({"bootout", "gui/99999999/org.pelorandix.dovane"}).status, 0);
    EXPECT_NE(manager_.launchctl({"print", domain() + "/../x"}).status, 0);
    EXPECT_NE(manager_.launchctl({"kickstart", target()}).status, 0);
    // Each refusal must be decided before the tool is run: an unreadable file, a foreign user's
    // domain, a malformed target and a verb that is not supported.
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(unitsExist());
}

TEST_F(SystemdManagerTest, BootoutStopsAndRemovesTheUnits) {
    EXPECT_EQ(manager_.launchctl({"bootout", target()}).status, 113); // nothing loaded
    ASSERT_EQ(manager_.launchctl({"bootstrap", domain(), plist()}).status, 0);
    // Drops the calls made by bootstrap, so that the list below holds those of bootout alone.
    QFile::remove(bin_.path() + "/calls.log");
    answer("disable", 1); // even when the manager is gone, the units go
    EXPECT_EQ(manager_.launchctl({"bootout", target()}).status, 1);
    // The failed disable does not end the sequence. The timer goes first, or it could start the
    // service again after the stop; the reload comes last, because systemd keeps what it knows of
    // a unit until it reads the files anew.
    EXPECT_EQ(calls(),
              QStringList({"--user disable --now org.pelorandix.dovane.timer",
                           "--user stop org.pelorandix.dovane.service", "--user daemon-reload"}));
    EXPECT_FALSE(unitsExist());
}

TEST_F(SystemdManagerTest, PrintReportsLoadedStateAndSpawnFailures) {
    EXPECT_EQ(manager_.launchctl({"print", target()}).status, 113);
    ASSERT_EQ(manager_.launchctl({"bootstrap", domain(), plist()}).status, 0);
    // The empty line at the end separates this block from the next unit's, as in the output of
    // systemctl show. Both blocks use keys such as Result, so a value counts only for the Id above
    // it.
    const QByteArray timerActive =
        "Id=org.pelorandix.dovane.timer\nLoadState=loaded\nActiveState=active\n"
        "Result=success\nExecMainStatus=0\n\n";
    // The timer decides whether the agent counts as loaded: not active or not found gives 113. Of
    // the service results only 203 is a spawn failure, systemd's status for a program it could not
    // execute; 1 is the program's own exit status.
    const struct {
        const char* name;
        QByteArray shown;
        int status;
        bool spawnFailed;
    } cases[] = {
        {"healthy",
         timerActive + "Id=org.pelorandix.dovane.service\nLoadState=loaded\n"
                       "ActiveState=inactive\nResult=success\nExecMainStatus=0\n",
         0, false},
        {"program failed by itself",
         timerActive + "Id=org.pelorandix.dovane.service\n"
                       "Result=exit-code\nExecMainStatus=1\n",
         0, false},
        {"program missing",
         timerActive + "Id=org.pelorandix.dovane.service\n"
                       "Result=exit-code\nExecMainStatus=203\n",
         0, true},
        {"timer stopped",
         "Id=org.pelorandix.dovane.timer\nLoadState=loaded\nActiveState=inactive\n", 113, false},
        {"timer unknown",
         "Id=org.pelorandix.dovane.timer\nLoadState=not-found\nActiveState=inactive\n", 113, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.shown);
        const auto printed = manager_.launchctl({"print", target()});
        EXPECT_EQ(printed.status, c.status);
        EXPECT_EQ(printed.output.contains("spawn failed"), c.spawnFailed);
    }
    // show.txt still holds the last case, which gave 113, so the 1 shows that a failed show
    // outweighs its output.
    answer("show", 1);
    EXPECT_EQ(manager_.launchctl({"print", target()}).status, 1);
}

} // namespace
