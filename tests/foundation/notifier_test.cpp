/*
 * Checks where notifications and sounds go: to the file named in DOVANE_NOTIFY_LOG when that
 * variable has a value, otherwise to the desktop, which a double replaces here. NotifyLog sets the
 * variable for its scope, and the double records what got through to the desktop. Tests then read
 * both sides, since a line in the log must not show up on the desktop too. The variable belongs to
 * the whole process, so it has to be cleared again when a test ends.
 */
#include "foundation/Notifier.h"
#include "platform/NotificationsDouble.h"
#include "tests/support/TestHome.h"

#include <QFile>

namespace {

// Sets DOVANE_NOTIFY_LOG for one test, or leaves it unset.
class NotifyLog {
public:
    // Keeps two cases apart: no value removes the variable, while a null or empty string leaves it
    // set but empty.
    explicit NotifyLog(const std::optional<QString>& value) {
        if (value)
            qputenv("DOVANE_NOTIFY_LOG", value->toUtf8());
        else
            qunsetenv("DOVANE_NOTIFY_LOG");
    }
    // Clears the variable instead of restoring an earlier value, so these objects follow one
    // another in scopes of their own and are not nested.
    ~NotifyLog() { qunsetenv("DOVANE_NOTIFY_LOG"); }
};

class NotifierTest : public HomeTest {
protected:
    QString logFile() const { return testing_support::baseDir() + "/notify.log"; }
    // Notifier's calls are static and take no desktop, so the double has to exist before they run.
    // As a fixture member it is built before the test body.
    platform::NotificationsDouble desktop;
};

TEST_F(NotifierTest, LogFileTakesEveryLineInsteadOfTheDesktop) {
    NotifyLog log(logFile());
    ASSERT_FALSE(QFile::exists(logFile()));

    Notifier::post("export", "Export finished", "12 messages saved.");
    EXPECT_EQ(testing_support::readFile(logFile()),
              "notify\texport\tExport finished\t12 messages saved.\n");

    // Tabs and line feeds in the body are written as they are, so one post can span several lines
    // of the log.
    Notifier::post("update.3.5", "Dovane 3.5 is available", "tab\tand\nline feed stay");
    Notifier::sound("scan");
    EXPECT_EQ(testing_support::readFile(logFile()),
              "notify\texport\tExport finished\t12 messages saved.\n"
              "notify\tupdate.3.5\tDovane 3.5 is available\ttab\tand\nline feed stay\n"
              "sound\tscan\n");

    EXPECT_TRUE(desktop.posts.isEmpty());
    EXPECT_EQ(desktop.sounds, 0);
}

TEST_F(NotifierTest, LogPathNeedsAValue) {
    {
        // Braces are needed: with round brackets this would declare a function named log.
        NotifyLog log{QString()};
        EXPECT_FALSE(Notifier::logPath());
    }
    {
        NotifyLog log(std::nullopt);
        EXPECT_FALSE(Notifier::logPath());
    }
    NotifyLog log(logFile());
    EXPECT_EQ(Notifier::logPath(), logFile());
}

TEST_F(NotifierTest, EmptyLogValueUsesTheDesktop) {
    NotifyLog log{QString()};
    Notifier::post("stale", "No scan in 9 days", "Open Dovane and scan.");
    Notifier::sound("scan");
    ASSERT_EQ(desktop.posts.size(), 1);
    EXPECT_EQ(desktop.posts[0],
              QStringList({"stale", "No scan in 9 days", "Open Dovane and scan."}));
    EXPECT_EQ(desktop.sounds, 1);
}

TEST_F(NotifierTest, NothingReachesAnUnavailableDesktop) {
    NotifyLog log(std::nullopt);
    desktop.isAvailable = false;
    EXPECT_FALSE(Notifier::systemAvailable());
    Notifier::post("export", "Export failed", "");
    Notifier::sound("scan");
    EXPECT_TRUE(desktop.posts.isEmpty());
    EXPECT_EQ(desktop.sounds, 0);
}

TEST_F(NotifierTest, RecordWithoutLogWritesNothing) {
    NotifyLog log(std::nullopt);
    // Takes a finished line, unlike post and sound, and drops it when no log is set.
    Notifier::record("notify\tx\ty\tz");
    EXPECT_FALSE(QFile::exists(logFile()));
}

TEST_F(NotifierTest, UnwritableLogIsIgnored) {
    // The missing folders are not created, and the text does not fall back to the desktop: a log
    // that is set but cannot be written still keeps the desktop quiet.
    NotifyLog log(testing_support::baseDir() + "/missing/folder/notify.log");
    Notifier::post("export", "Export finished", "1 messages saved.");
    EXPECT_FALSE(QFile::exists(testing_support::baseDir() + "/missing"));
    EXPECT_TRUE(desktop.posts.isEmpty());
}

TEST_F(NotifierTest, WorthPosting) {
    const struct {
        bool log;
        bool inFront;
        bool worth;
    } cases[] = {
        {true, true, true},
        {true, false, true},
        {false, true, false},
        {false, false, true},
    };
    for (const auto& c : cases) {
        // With a log a post is worth making even when the program is in front; without one, just
        // when it is not.
        NotifyLog log(c.log ? std::optional<QString>(logFile()) : std::nullopt);
        desktop.inFront = c.inFront;
        EXPECT_EQ(Notifier::worthPosting(), c.worth) << c.log << c.inFront;
    }
}

} // namespace
