#include "foundation/ExclusiveLock.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "platform/PropertyList.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The status stays -1 unless the program exits normally, so a crash cannot pass for an exit code.
struct Finished {
    int status = -1;
    QByteArray printed;
    QByteArray errors;
};

// Runs the built program with a temporary home and no user service manager to reach.
class ProgramTest : public HomeTest {
protected:
    // `unset` names are removed before the test's own values go in, so it cannot take away
    // DOVANE_HOME, HOME or DOVANE_FAULTS.
    Finished run(const QStringList& arguments, const QString& faults = {},
                 const QStringList& unset = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : unset)
            env.remove(name);
        env.insert("DOVANE_HOME", testing_support::baseDir());
        env.insert("HOME", home_.path());
        env.insert("DOVANE_FAULTS", faults);
        for (const char* name :
             {"DOVANE_MAILBOX", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
            env.remove(name);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(testing_support::buildDir() + QStringLiteral("/bin/dovane"), arguments);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method returns one.
        EXPECT_TRUE(program.waitForFinished(60000));
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                program.readAllStandardOutput(), program.readAllStandardError()};
    }
    QString agentFile() const {
        return home_.path() + "/Library/LaunchAgents/org.pelorandix.dovane.plist";
    }

    QTemporaryDir home_;
};

TEST_F(ProgramTest, PrintScheduleWritesTheAgentPropertyList) {
    const Finished printed = run({"--print-schedule", "h1"});
    EXPECT_EQ(printed.status, 0);
    const auto agent = platform::PropertyList::parse(printed.printed);
    ASSERT_TRUE(agent.has_value());
    const QVariantMap map = agent->toMap();
    EXPECT_EQ(map.value("Label").toString(), "org.pelorandix.dovane");
    // The agent must start this very binary, by its path with links resolved, and with --silent so
    // that a scheduled run opens no window.
    EXPECT_EQ(platform::PropertyList::strings(map.value("ProgramArguments")),
              QStringList({QFileInfo(testing_support::buildDir() + QStringLiteral("/bin/dovane"))
                               .canonicalFilePath(),
                           "--silent"}));
    // One hour in seconds.
    EXPECT_EQ(platform::PropertyList::integer(map.value("StartInterval")), 3600);
}

// The last row but one has no value after --schedule, which is answered like a wrong one. A wrong
// value gives status 2, unlike the status 1 of a schedule that could not be set.
TEST_F(ProgramTest, UsageLinesAndStatuses) {
    const struct {
        QStringList arguments;
        const char* printed;
        int status;
    } cases[] = {
        {{"--print-schedule", "off"}, "usage: --print-schedule m15|h1|h3|fri\n", 2},
        {{"--print-schedule"}, "usage: --print-schedule m15|h1|h3|fri\n", 2},
        {{"--schedule", "H1"}, "usage: --schedule off|m15|h1|h3|fri\n", 2},
        {{"--schedule", "--silent"}, "usage: --schedule off|m15|h1|h3|fri\n", 2},
        {{"--schedule"}, "usage: --schedule off|m15|h1|h3|fri\n", 2},
        {{"--schedule", "off"}, "ok: off\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Real tabs separate the columns of the fault table; the escaped one belongs to the
        // answer. Were a silent run to start by mistake, it would get this refusal and record
        // "ran", which the check after the loop would catch.
        const Finished r = run(c.arguments, "silent\tanswer\tERR\\tran");
        EXPECT_EQ(r.printed, c.printed);
        EXPECT_EQ(r.status, c.status);
    }
    EXPECT_EQ(State::get("lastSkipReason"), ""); // no headless run happened
}

// --silent comes first on the command line, yet --schedule decides. The empty skip reason at the
// end shows that the silent run did not happen as well, even after the failure.
TEST_F(ProgramTest, ScheduleWithoutAUserServiceManagerFailsAndRunsNothingElse) {
    const Finished r = run({"--silent", "--schedule", "h1"}, "silent\tanswer\tERR\\tran");
    EXPECT_EQ(r.printed, "eroare\n");
    EXPECT_EQ(r.status, 1);
    // Without a user systemd, systemctl runs and fails, or cannot run at all.
    EXPECT_TRUE(r.errors.startsWith("dovane: --schedule: systemctl --user failed with status ") ||
                r.errors == "dovane: --schedule: no user service manager: systemctl --user "
                            "cannot run\n")
        << r.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(agentFile())); // an agent that did not load is not kept
    EXPECT_FALSE(
        QFileInfo::exists(home_.path() + "/.config/systemd/user/org.pelorandix.dovane.timer"));
    EXPECT_EQ(State::get("lastSkipReason"), "");
}

TEST_F(ProgramTest, WithoutADisplayOneLineAndAFailure) {
    // With all four variables gone, neither a display nor a platform that works without one can be
    // found in the environment.
    const Finished r =
        run({}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME"});
    EXPECT_EQ(r.errors, "no display: set DISPLAY or WAYLAND_DISPLAY\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.printed, "");
}

TEST_F(ProgramTest, ASecondWindowIsRefusedWhileOneIsOpen) {
    Paths::ensure();
    // Held by the test process until the end of the test, so it covers both runs below.
    const ExclusiveLock open(Paths::support() + "dovane.lock"); // as the first window holds it
    ASSERT_TRUE(open.held());
    const Finished second = run({});
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.errors, "Dovane is already open.\n");
    // The command line still answers while a window is open.
    EXPECT_EQ(run({"--print-schedule", "x"}).status, 2);
}

// The second field of an ERR answer is what gets stored: "ERR, no-config, x" stores "no-config",
// and a bare ERR stores "other". An OK answer clears the record, as does an empty reason. A busy
// engine, a cancelled run, an empty answer and one that starts with a line break leave the earlier
// record as it was.
TEST_F(ProgramTest, SilentRunRecordsTheEngineRefusal) {
    const struct {
        const char* answer;            // as the stand-in's fault table writes it
        std::optional<QString> stored; // none: the earlier record stays
    } cases[] = {
        {"ERR\\tbusy", std::nullopt},
        {"ERR", QStringLiteral("other")},
        {"ERR\\tno-config\\tx", QStringLiteral("no-config")},
        {"ERR\\tnot-running", QStringLiteral("not-running")},
        {"ERR\\t", QString()},
        {"OK\\t12", QString()},
        {"OK", QString()},
        {"CANCELLED", std::nullopt},
        {"", std::nullopt},
        {"\\nOK", std::nullopt},
        {"\\nERR\\tautomation", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Seeded before each run so that a kept record ("earlier") differs from a cleared one
        // (empty).
        State::set("lastSkipReason", "earlier");
        const Finished r = run({"--silent"}, QStringLiteral("silent\tanswer\t") + c.answer);
        // A refusal is recorded, not reported: the status is 0 and nothing is printed for every
        // row.
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.printed, "");
        EXPECT_EQ(State::get("lastSkipReason"), c.stored.value_or("earlier"));
    }
    // The headless run writes no session lines and leaves running.flag alone.
    const QString support = testing_support::baseDir() + "/Library/Application Support/Dovane/";
    EXPECT_FALSE(QFileInfo::exists(support + "dovane.log"));
    EXPECT_FALSE(QFileInfo::exists(support + "running.flag"));
    EXPECT_TRUE(QFileInfo(support + "staging.noindex").isDir());
}

} // namespace
