/*
 * Tests how Scheduler installs, reads back, migrates and repairs the agent that runs this program
 * on a schedule. Property list files are really written, but into a temporary home folder, and the
 * calls to the service manager go to a double that records them and gives prepared answers. Most
 * tests write an agent file or set an answer, call one Scheduler method, and then compare the file
 * with the recorded calls. The order of those calls matters, because an old agent has to be
 * unloaded before a new one is loaded.
 */
#include "engine/Scheduler.h"
#include "foundation/Files.h"
#include "platform/HomeFolderDouble.h"
#include "platform/Install.h"
#include "platform/PropertyList.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

using platform::ServiceManagerAnswer;

QByteArray agentXml(const QVariantMap& agent) {
    return platform::PropertyList::toXml(agent).value_or(QByteArray());
}

// Inserting a map replaces keys that are already there, so extra can override the label or the
// arguments as well as add a trigger.
QVariantMap agentWith(const QVariantList& arguments, const QVariantMap& extra = {}) {
    QVariantMap agent{{QStringLiteral("Label"), Scheduler::label()},
                      {QStringLiteral("ProgramArguments"), arguments}};
    agent.insert(extra);
    return agent;
}

// The argument form that install() writes: the program itself, with no shell around it.
QVariantList direct() {
    return {platform::programExecutable(), QStringLiteral("--silent")};
}

// Takes a QVariant so that a case can store a real number instead of an integer.
QVariantMap interval(const QVariant& seconds) {
    return {{QStringLiteral("StartInterval"), seconds}};
}

class SchedulerTest : public HomeTest {
protected:
    // Both paths are spelled out rather than asked of Scheduler, so a change of location or label
    // there makes the tests fail.
    QString agentFile() const {
        return home_.path() + "/Library/LaunchAgents/org.pelorandix.dovane.plist";
    }
    QString legacyFile() const {
        return home_.path() + "/Library/LaunchAgents/com.velquor.dovane.plist";
    }
    // A service is addressed as gui/<uid>/<label>, whereas loading names just the gui/<uid> domain
    // and the file.
    QString target(const QString& label) const { return "gui/" + Scheduler::uid() + "/" + label; }
    QStringList bootstrapCall() const {
        return {"bootstrap", "gui/" + Scheduler::uid(), agentFile()};
    }
    // A missing or unreadable file gives an empty map, which never equals a real agent.
    QVariantMap installedAgent() const {
        return platform::PropertyList::readDictionary(agentFile()).value_or(QVariantMap());
    }
    void writeAgent(const QString& path, const QVariantMap& agent) {
        testing_support::writeFile(path, agentXml(agent));
    }

    // The order of these members matters: the seam takes its path from home_, which must be built
    // before it and destroyed after it.
    QTemporaryDir home_;
    platform::HomeFolderDouble homeSeam_{home_.path()};
    // Answers are looked up by the first word of the call; a word without an entry counts as
    // success.
    platform::ServiceManagerDouble manager_;
};

TEST(SchedTest, RawValuesKeysAndExactParsing) {
    const QStringList raws{"off", "m15", "h1", "h3", "fri"};
    // Stops here if the lists differ in length, since the loop indexes both.
    ASSERT_EQ(allScheds.size(), size_t(raws.size()));
    for (size_t i = 0; i < allScheds.size(); ++i) {
        EXPECT_EQ(rawValue(allScheds[i]), raws[qsizetype(i)]);
        EXPECT_EQ(key(allScheds[i]), "sch." + raws[qsizetype(i)]);
        EXPECT_EQ(schedFromRaw(raws[qsizetype(i)]), allScheds[i]);
    }
    // Stored values must match exactly, with no trimming and no change of case.
    for (const char* bad : {"H1", "", " h1", "h1 ", "Off", "hourly"})
        EXPECT_FALSE(schedFromRaw(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST_F(SchedulerTest, PathsUseTheRealHomeNotTheBaseFolder) {
    EXPECT_EQ(Scheduler::plistPath(), agentFile());
    EXPECT_EQ(Scheduler::legacyPlistPath(), legacyFile());
    // The service manager looks in the user's home, so the agent must not follow the base folder
    // that the tests redirect.
    EXPECT_FALSE(Scheduler::plistPath().startsWith(testing_support::baseDir()));
    EXPECT_EQ(Scheduler::uid().toUInt(), ::getuid());
}

// Schedules with a period use StartInterval in seconds, such as 3 x 3600 = 10800 for h3, and fri
// uses a calendar entry for weekday 5 at 11:00. Off also has a dictionary, but one without any
// trigger.
TEST_F(SchedulerTest, DictionaryForEachSchedule) {
    const QVariantMap fri{{"Weekday", 5}, {"Hour", 11}, {"Minute", 0}};
    const struct {
        Sched sched;
        std::optional<qint64> interval;
        bool calendar;
    } cases[] = {{Sched::off, {}, false},
                 {Sched::m15, 900, false},
                 {Sched::h1, 3600, false},
                 {Sched::h3, 10800, false},
                 {Sched::fri, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.sched).toStdString());
        const auto agent = Scheduler::dictionary(c.sched);
        ASSERT_TRUE(agent.has_value());
        EXPECT_EQ(agent->value("Label"), QVariant(QStringLiteral("org.pelorandix.dovane")));
        EXPECT_EQ(platform::PropertyList::strings(agent->value("ProgramArguments")),
                  QStringList({platform::programExecutable(), "--silent"}));
        EXPECT_EQ(platform::PropertyList::strings(agent->value("AssociatedBundleIdentifiers")),
                  QStringList{"org.pelorandix.dovane.app"});
        EXPECT_EQ(agent->value("RunAtLoad"), QVariant(false));
        EXPECT_EQ(agent->value("ProcessType"), QVariant(QStringLiteral("Background")));
        // A missing key reads as no value, so this also proves that off and fri carry no interval.
        EXPECT_EQ(platform::PropertyList::integer(agent->value("StartInterval")), c.interval);
        EXPECT_EQ(agent->contains("StartCalendarInterval"), c.calendar);
        if (c.calendar) {
            const QVariantMap spec = agent->value("StartCalendarInterval").toMap();
            // Compared key by key as integers, so the number type chosen for the dictionary does
            // not matter.
            for (auto it = fri.cbegin(); it != fri.cend(); ++it)
                EXPECT_EQ(platform::PropertyList::integer(spec.value(it.key())),
                          it.value().toLongLong());
        }
    }
}

TEST_F(SchedulerTest, InstallUnloadsWritesAndLoads) {
    ASSERT_TRUE(Scheduler::install(Sched::h1));
    // The unload is sent even though nothing was installed before; its result does not decide the
    // installation.
    EXPECT_EQ(manager_.calls,
              QList<QStringList>({{"bootout", target("org.pelorandix.dovane")}, bootstrapCall()}));
    const QVariantMap written = installedAgent();
    EXPECT_EQ(written, *Scheduler::dictionary(Sched::h1));
    EXPECT_FALSE(QFileInfo::exists(testing_support::baseDir() + "/Library/LaunchAgents"));
}

TEST_F(SchedulerTest, InstallFailsWhenLoadingFailsAndLeavesNoFile) {
    const struct {
        int status;
        const char* reason;
    } cases[] = {{5, "systemctl --user failed with status 5 (is a user systemd running?)"},
                 {-1, "no user service manager: systemctl --user cannot run"}};
    for (const auto& c : cases) {
        // Puts a working agent in place first, so the failure below has an old file and a loaded
        // agent to deal with.
        ASSERT_TRUE(Scheduler::install(Sched::h1)); // an agent loaded before
        manager_.answers["bootstrap"] = ServiceManagerAnswer{c.status, {}};
        QString reason;
        EXPECT_FALSE(Scheduler::install(Sched::fri, &reason)) << c.status;
        EXPECT_EQ(reason, c.reason);
        // Neither the new file nor the old one may remain, or the schedule would look installed
        // while nothing is loaded.
        EXPECT_FALSE(QFileInfo::exists(Scheduler::plistPath())) << c.status;
        // Lets the first install of the next round succeed again.
        manager_.answers.remove("bootstrap");
    }
}

TEST_F(SchedulerTest, InstallFailsWhenTheAgentCannotBeWritten) {
    // A plain file where the folder should be makes the write fail, and then loading must not be
    // tried.
    testing_support::writeFile(home_.path() + "/Library/LaunchAgents", "a file, not a folder");
    EXPECT_FALSE(Scheduler::install(Sched::m15));
    EXPECT_TRUE(manager_.callsOf("bootstrap").isEmpty());
}

TEST_F(SchedulerTest, InstallOffRemovesAndSucceedsEvenWithNothingInstalled) {
    // 113 is the answer for a service that is not loaded, which is no failure when the aim is to
    // have none.
    manager_.answers["bootout"] = ServiceManagerAnswer{113, {}};
    EXPECT_TRUE(Scheduler::install(Sched::off));
    ASSERT_TRUE(Scheduler::install(Sched::h3));
    EXPECT_TRUE(QFileInfo::exists(agentFile()));
    // Forgets the calls of the h3 install, so the list below holds just the single unload made by
    // off.
    manager_.calls.clear();
    EXPECT_TRUE(Scheduler::install(Sched::off));
    EXPECT_FALSE(QFileInfo::exists(agentFile()));
    EXPECT_EQ(manager_.calls, QList<QStringList>({{"bootout", target("org.pelorandix.dovane")}}));
}

// The trigger decides the schedule and the arguments decide staleness. 1800 matches none of the
// known intervals and reads as m15, while 3600.0 is not an integer and reads as off. An agent is
// stale when its arguments do not name this program, so a shell form that names it is current and
// one naming /Old/dovane is not.
TEST_F(SchedulerTest, CurrentReadsEveryStoredForm) {
    const QString exe = platform::programExecutable();
    const struct {
        const char* name;
        QVariantMap agent;
        Sched sched;
        bool stale;
    } cases[] = {
        {"m15", agentWith(direct(), interval(900)), Sched::m15, false},
        {"h1", agentWith(direct(), interval(3600)), Sched::h1, false},
        {"h3", agentWith(direct(), interval(10800)), Sched::h3, false},
        {"other interval", agentWith(direct(), interval(1800)), Sched::m15, false},
        {"real interval", agentWith(direct(), interval(3600.0)), Sched::off, false},
        {"calendar of any content", agentWith(direct(), {{"StartCalendarInterval", "x"}}),
         Sched::fri, false},
        {"no interval", agentWith(direct()), Sched::off, false},
        {"through a shell", agentWith({"/bin/sh", "-c", exe}, interval(3600)), Sched::h1, false},
        {"moved copy", agentWith({"/Old/dovane", "--silent"}, interval(3600)), Sched::h1, true},
        {"moved copy through a shell", agentWith({"/bin/sh", "-c", "/Old/dovane"}, interval(900)),
         Sched::m15, true},
        {"no arguments", agentWith({}, interval(3600)), Sched::h1, true},
        {"arguments not texts", agentWith({1, 2}, interval(3600)), Sched::h1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAgent(agentFile(), c.agent);
        const auto installed = Scheduler::current();
        EXPECT_EQ(installed.sched, c.sched);
        EXPECT_EQ(installed.stale, c.stale);
    }
}

TEST_F(SchedulerTest, CurrentIsOffWhenTheManagerDoesNotKnowTheAgentOrTheFileIsBad) {
    writeAgent(agentFile(), agentWith({"/Old/dovane"}, interval(3600)));
    manager_.answers["print"] = ServiceManagerAnswer{113, {}};
    auto installed = Scheduler::current();
    EXPECT_EQ(installed.sched, Sched::off);
    // Staleness is read from the file alone, so it is reported even though the manager does not
    // know the agent.
    EXPECT_TRUE(installed.stale);
    EXPECT_EQ(manager_.callsOf("print"),
              QList<QStringList>({{"print", target("org.pelorandix.dovane")}}));

    // The manager knows the agent again, so the result below comes from the unreadable file.
    manager_.answers.clear();
    testing_support::writeFile(agentFile(), "not a property list");
    installed = Scheduler::current();
    EXPECT_EQ(installed.sched, Sched::off);
    EXPECT_FALSE(installed.stale);

    QFile::remove(agentFile());
    installed = Scheduler::current();
    EXPECT_EQ(installed.sched, Sched::off);
    EXPECT_FALSE(installed.stale);
}

TEST_F(SchedulerTest, LegacyAgentMovesToTheCurrentLabel) {
    // The old interval of 3600 has to survive the move, which makes the new agent an h1 one in the
    // direct form.
    writeAgent(legacyFile(), {{"Label", "com.velquor.dovane"},
                              {"ProgramArguments", QVariantList{"/bin/sh", "-c", "/Old/dovane"}},
                              {"StartInterval", 3600}});
    Scheduler::migrateLegacy();
    EXPECT_FALSE(QFileInfo::exists(legacyFile()));
    EXPECT_EQ(installedAgent(), *Scheduler::dictionary(Sched::h1));
    // The old label is unloaded first; the other two calls are those of an ordinary install.
    EXPECT_EQ(manager_.calls, QList<QStringList>({{"bootout", target("com.velquor.dovane")},
                                                  {"bootout", target("org.pelorandix.dovane")},
                                                  bootstrapCall()}));
}

TEST_F(SchedulerTest, LegacyAgentWithoutIntervalIsOnlyRemoved) {
    // With neither an interval nor a calendar entry the old agent amounts to off, so there is
    // nothing to carry over.
    writeAgent(legacyFile(), {{"Label", "com.velquor.dovane"}});
    Scheduler::migrateLegacy();
    EXPECT_FALSE(QFileInfo::exists(legacyFile()));
    EXPECT_FALSE(QFileInfo::exists(agentFile()));
    EXPECT_EQ(manager_.calls, QList<QStringList>({{"bootout", target("com.velquor.dovane")}}));
}

TEST_F(SchedulerTest, ShellFormOfThisProgramIsRewrittenDirect) {
    // The shell form names this very program, so it is replaced, and 10800 seconds carry over as
    // h3.
    writeAgent(agentFile(),
               agentWith({"/bin/sh", "-c", platform::programExecutable()}, interval(10800)));
    Scheduler::migrateLegacy();
    EXPECT_EQ(installedAgent(), *Scheduler::dictionary(Sched::h3));
    EXPECT_EQ(manager_.callsOf("bootstrap"), QList<QStringList>{bootstrapCall()});
}

TEST_F(SchedulerTest, OtherAgentsAreLeftAloneByTheMigration) {
    const QVariantMap cases[] = {
        agentWith({"/bin/sh", "-c", "/Old/dovane"}, interval(10800)), // another program
        agentWith(direct(), interval(10800)),                         // already direct
    };
    for (const QVariantMap& agent : cases) {
        writeAgent(agentFile(), agent);
        manager_.calls.clear();
        Scheduler::migrateLegacy();
        EXPECT_TRUE(manager_.calls.isEmpty());
        // The file must be unchanged too, since a rewrite without any manager call would otherwise
        // go unnoticed.
        EXPECT_EQ(installedAgent(), agent);
    }
    // The shell form of this program, but the manager does not run it: nothing to reinstall.
    writeAgent(agentFile(),
               agentWith({"/bin/sh", "-c", platform::programExecutable()}, interval(900)));
    // Current() reports off for an agent that the manager does not know, so there is no schedule
    // to install again.
    manager_.answers["print"] = ServiceManagerAnswer{113, {}};
    Scheduler::migrateLegacy();
    EXPECT_TRUE(manager_.callsOf("bootstrap").isEmpty());
}

// Repair needs a successful print whose text shows a failed start or a code signing exit. Status
// 113 and -1 give no such text, and the last row contains "spawn failed" but also a byte that is
// not UTF-8, so the whole output is ignored.
TEST_F(SchedulerTest, HealReinstallsOnlyAFailedAgentThatIsStillScheduled) {
    const struct {
        const char* name;
        ServiceManagerAnswer print;
        bool reinstalled;
    } cases[] = {
        {"healthy", {0, "gui/0/org.pelorandix.dovane = {\n\tstate = inactive\n}\n"}, false},
        {"spawn failed", {0, "\tjob state = spawn failed\n"}, true},
        {"code signing", {0, "last exit reason = OS_REASON_CODESIGNING\n"}, true},
        {"not loaded", {113, "Could not find service"}, false},
        {"manager unreachable", {-1, {}}, false},
        {"undecodable output", {0, "spawn failed \xff"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a proper h1 agent, because a reinstall in the previous one may have
        // rewritten the file.
        writeAgent(agentFile(), *Scheduler::dictionary(Sched::h1));
        manager_.calls.clear();
        manager_.answers["print"] = c.print;
        Scheduler::healIfNeeded();
        // Loading is the mark of a reinstall; the print call that asks for the state is made in
        // either case.
        EXPECT_EQ(manager_.callsOf("bootstrap").size(), c.reinstalled ? 1 : 0);
    }
    // Without an agent file the manager is not even asked.
    QFile::remove(agentFile());
    manager_.calls.clear();
    Scheduler::healIfNeeded();
    EXPECT_TRUE(manager_.calls.isEmpty());
}

} // namespace
