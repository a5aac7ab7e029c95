/*
 * Checks how the command line picks one option and what the two schedule options print, return and
 * report. The choosing test works on plain argument lists. The schedule tests call the same
 * functions as the program would, but with a temporary home and a service manager double whose
 * "bootstrap" answer each test sets, so success, failure and a missing manager can be told apart
 * without touching the user's own setup.
 */
#include "app/CommandLine.h"
#include "engine/Scheduler.h"
#include "platform/HomeFolderDouble.h"
#include "platform/PropertyList.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using CommandLine::Option;

// The rows show the order of the search: --print-schedule, then --schedule, then --silent,
// wherever they stand. So "--schedule off --print-schedule m15" prints for m15. Of a repeated
// option the first counts, its value is the next argument even when that looks like an option, and
// a missing value is empty. Names must match exactly, case and spaces included.
TEST(CommandLineTest, FirstOptionInFixedOrderDecidesAndTakesTheNextArgument) {
    const struct {
        QStringList arguments;
        Option option;
        const char* value;
    } cases[] = {
        {{"dovane"}, Option::none, ""},
        {{"dovane", "--print-schedule", "h1"}, Option::printSchedule, "h1"},
        {{"dovane", "--print-schedule"}, Option::printSchedule, ""},
        {{"dovane", "--schedule", "--silent"}, Option::schedule, "--silent"},
        {{"dovane", "--silent", "--schedule", "h1"}, Option::schedule, "h1"},
        {{"dovane", "--schedule", "off", "--print-schedule", "m15"}, Option::printSchedule, "m15"},
        {{"dovane", "--schedule", "h1", "--schedule", "h3"}, Option::schedule, "h1"},
        {{"dovane", "x", "--silent", "y"}, Option::silent, ""},
        {{"--silent"}, Option::silent, ""}, // the program's own path is searched too
        {{"dovane", "--silently"}, Option::none, ""},
        {{"dovane", "--SILENT"}, Option::none, ""},
        {{"dovane", "--silent=1"}, Option::none, ""},
        {{"dovane", " --schedule", "h1"}, Option::none, ""},
        {{"dovane", "-schedule", "h1"}, Option::none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto choice = CommandLine::choose(c.arguments);
        EXPECT_EQ(choice.option, c.option);
        EXPECT_EQ(choice.value, QString::fromUtf8(c.value));
    }
}

class ScheduleOptionsTest : public HomeTest {
protected:
    // Declared before the home double, which takes its path: members are built in this order and
    // destroyed in reverse.
    QTemporaryDir home_;
    platform::HomeFolderDouble homeSeam_{home_.path()};
    platform::ServiceManagerDouble manager_;
};

TEST_F(ScheduleOptionsTest, PrintScheduleAnswers) {
    for (const char* value : {"m15", "h1", "h3", "fri"}) {
        SCOPED_TRACE(value);
        const auto outcome = CommandLine::printSchedule(value);
        EXPECT_EQ(outcome.status, 0);
        // The printed text ends with an empty line after the property list, which must still parse
        // as it stands.
        ASSERT_TRUE(outcome.printed.endsWith("</plist>\n\n"));
        const auto parsed = platform::PropertyList::parse(outcome.printed);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->toMap(), *Scheduler::dictionary(*schedFromRaw(value)));
    }
    // "off" is a valid value for --schedule but has no property list to print, so here it gets the
    // usage line like an unknown word.
    for (const char* value : {"off", "", "H1", "daily", "--silent"}) {
        SCOPED_TRACE(value);
        const auto outcome = CommandLine::printSchedule(value);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.printed, "usage: --print-schedule m15|h1|h3|fri\n");
    }
    EXPECT_TRUE(manager_.calls.isEmpty()); // printing installs nothing
}

// A bootstrap status of 1 stands for a systemctl that ran and failed, -1 for one that could not
// run; each has its own error text. "off" succeeds even with -1, so turning the schedule off does
// not depend on that answer.
TEST_F(ScheduleOptionsTest, ScheduleAnswers) {
    const struct {
        const char* value;
        int bootstrapStatus;
        const char* printed;
        int status;
        const char* errors = "";
    } cases[] = {
        {"h1", 0, "ok: h1\n", 0},
        {"fri", 0, "ok: fri\n", 0},
        {"off", 0, "ok: off\n", 0},
        {"m15", 1, "eroare\n", 1,
         "dovane: --schedule: systemctl --user failed with status 1 (is a user systemd "
         "running?)\n"},
        {"h3", -1, "eroare\n", 1,
         "dovane: --schedule: no user service manager: systemctl --user cannot run\n"},
        {"off", -1, "ok: off\n", 0},
        {"", 0, "usage: --schedule off|m15|h1|h3|fri\n", 2},
        {"H1", 0, "usage: --schedule off|m15|h1|h3|fri\n", 2},
        {"--silent", 0, "usage: --schedule off|m15|h1|h3|fri\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Set anew for each row, since the double lives through the whole loop.
        manager_.answers["bootstrap"] = platform::ServiceManagerAnswer{c.bootstrapStatus, {}};
        const auto outcome = CommandLine::schedule(c.value);
        EXPECT_EQ(outcome.printed, c.printed);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.errors, c.errors);
    }
}

} // namespace

namespace {

TEST_F(ScheduleOptionsTest, ScheduleNamesAFailedWrite) {
    const QString agent = home_.path() + "/Library/LaunchAgents/org.pelorandix.dovane.plist";
    ASSERT_TRUE(QDir().mkpath(agent)); // nothing can be written over a folder
    // The service manager would succeed, so the failure below can only come from the write.
    manager_.answers["bootstrap"] = platform::ServiceManagerAnswer{0, {}};
    const auto outcome = CommandLine::schedule("h1");
    EXPECT_EQ(outcome.printed, "eroare\n");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errors, "dovane: --schedule: cannot write " + agent.toUtf8() + "\n");
}

} // namespace
