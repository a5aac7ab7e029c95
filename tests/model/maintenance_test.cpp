/*
 * Runs the model's reset and uninstall on real files under a test base folder, with doubles in
 * place of alerts, Trash, services and the end of the process. A test writes its files first and
 * then makes the Model, which reads them. It starts the action, answers the alerts by button index
 * and waits on the event loop, because the files are deleted and the status read some time after
 * the call returns. What is left on disk, in the saved state and in the doubles' records is then
 * compared.
 */
#include "engine/Scheduler.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/Install.h"
#include "platform/ProcessEndDouble.h"
#include "platform/ServiceManagerDouble.h"
#include "platform/TrashDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// The doubles are members, so they exist before the Model that a test creates in its body and are
// destroyed after it.
class Maintenance : public HomeTest {
protected:
    // The install prefix belongs to the whole process. Some tests point it at a program in the
    // test home, and without this the next test would start with that prefix.
    void TearDown() override { platform::setInstallPrefix(testing_support::buildDir()); }

    // The support path ends in a slash, so a name can be put straight after it; where the folder
    // itself is meant, the last character is cut off.
    static QString support(const QString& name) { return Paths::support() + name; }
    // The files a reset must leave, with what they hold.
    static QMap<QString, QByteArray> keptFiles() {
        return {{Paths::exports(), "export line\n"},
                {Paths::appLog(), "log line\n"},
                {Paths::codes(), "code line\n"},
                {baseDir() + "/Exports/E1/MANIFEST.csv", "path,sha256\n"}};
    }
    void writeSetup() {
        writeFile(Paths::config(), "Work\tInbox\tBills\n");
        writeFile(Paths::history(), "2026-03-01 10:00\tapply\t3\t\n");
        writeFile(support("verified"), "1");
        for (auto [path, bytes] : keptFiles().asKeyValueRange())
            writeFile(path, bytes);
    }
    // The button is the zero-based position in the alert's list, so 0 is the action and the last
    // one is Cancel. A failed ASSERT leaves only this helper, and the test itself goes on.
    void answer(int button) { ASSERT_TRUE(alerts.answer({button, {}})); }
    // True means that the reset was accepted and its callback ran, not that anything was removed:
    // a reset that gives up halfway calls back too and leaves its reason in errorText.
    bool resetDone(Model& m) {
        bool done = false;
        EXPECT_TRUE(m.maintenance()->reset([&] { done = true; }));
        return testing_support::waitUntil([&] { return done; });
    }

    platform::HomeFolderDouble home{baseDir() + "/realhome"};
    platform::ServiceManagerDouble services;
    platform::AlertsDouble alerts;
    platform::WorkspaceDouble workspace;
    platform::TrashDouble trash;
    platform::ProcessEndDouble ended;
};

TEST_F(Maintenance, ResetKeepsOnlyLangAndLeavesExportsAndLogs) {
    // In the second round no language is set, and the state must still end with the lang entry and
    // nothing else.
    for (const char* lang : {"ro", ""}) {
        testing_support::clearBase();
        writeSetup();
        if (*lang) ASSERT_TRUE(State::set("lang", lang));
        ASSERT_TRUE(State::set("firstRun", "2026-03-01 10:00"));
        ASSERT_TRUE(State::set("mode", "pro"));
        Model model;
        // The status is read before the reset so that the model holds events in memory. Otherwise
        // the empty lists at the end would prove nothing about clearing them.
        model.health()->refreshStatus();
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return !model.health()->statusRefreshing(); }));
        ASSERT_FALSE(model.health()->events().isEmpty());
        model.setErrorText(QString("old error"));
        // Bootouts made up to here are counted first, so the check below sees the one that the
        // reset adds.
        const qsizetype bootouts = services.callsOf("bootout").size();
        ASSERT_TRUE(resetDone(model));

        // The whole map is compared, so any other key that survives, such as mode or firstRun,
        // fails the test.
        EXPECT_EQ(State::read(), (QVariantMap{{"lang", QString::fromUtf8(lang)}})) << lang;
        for (const QString& gone : {Paths::config(), Paths::history(), support("verified")})
            EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
        for (auto [path, bytes] : keptFiles().asKeyValueRange())
            EXPECT_EQ(testing_support::readFile(path), bytes) << path.toStdString();
        EXPECT_EQ(services.callsOf("bootout").size(), bootouts + 1); // the schedule's agent
        // The status read again shows the empty setup.
        ASSERT_TRUE(
            testing_support::waitUntil([&] { return !model.health()->statusRefreshing(); }));
        EXPECT_TRUE(model.health()->events().isEmpty());
        EXPECT_TRUE(model.health()->configRows().isEmpty());
        EXPECT_EQ(model.health()->status().sched, Sched::off);
        EXPECT_FALSE(model.errorText());
    }
}

// The exports that messages removed from the mail client rely on: the question counts those
// messages (and the exports it cannot read), and after the reset those exports are still found;
// the settings the model had read are read again.
TEST_F(Maintenance, ResetWarnsOfRemovedMessagesAndKeepsFindingTheirExports) {
    const QString exports = baseDir() + "/Exports/";
    QByteArray ledger = "\"batch\"\n";
    // Every row has its own message id, which makes 1200 messages; the number is above 999 so that
    // the question must show it with a separator, as "1,200".
    for (int id = 0; id < 1200; ++id)
        ledger += "\"b\",\"t\",\"deleted\",\"p\",\"" + QByteArray::number(id) +
                  "\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\n";
    writeFile(exports + "Relied/MANIFEST.csv", "path,sha256\n");
    writeFile(exports + "Relied/DELETED.csv", ledger);
    writeFile(exports + "Plain/MANIFEST.csv", "path,sha256\n");
    QByteArray history = "2026-03-01 10:00\tapply\t3\t\n";
    // The history names four exports, but only Relied and Plain have folders on disk. Gone and
    // Unplugged are the 2 that the question reports as unreadable, and Plain has no record of
    // removed messages.
    for (const char* name : {"Relied", "Plain", "Unplugged", "Gone"})
        history +=
            "2026-03-02 10:00\texport\t5\tDocuments\t" + exports.toUtf8() + name + "\tWork\n";
    writeFile(Paths::history(), history);
    writeFile(Paths::config(), "Work\tInbox\tBills\n");
    for (const char* on : {"cleanupOn", "modeUnlocked"})
        ASSERT_TRUE(State::set(on, "1"));
    ASSERT_TRUE(State::set("mode", "pro"));
    Model model;
    ASSERT_TRUE(model.cleanup()->enabled());
    // The common folder is cut off and the list sorted, so the comparison does not depend on the
    // order in which the model finds the exports.
    const auto roots = [&] {
        QStringList out;
        for (const ExportInfo& e : model.exports()->allExports())
            out << e.root.mid(exports.size());
        out.sort();
        return out;
    };
    // Status and events are read separately, and the list of exports may be incomplete until both
    // have ended.
    const auto refreshed = [&] {
        return testing_support::waitUntil([&] {
            return !model.health()->statusRefreshing() && !model.health()->eventsReading();
        });
    };
    model.health()->refreshStatus();
    ASSERT_TRUE(refreshed());
    ASSERT_EQ(roots(), (QStringList{"Gone/", "Plain/", "Relied/", "Unplugged/"}));

    model.maintenance()->confirmReset();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    EXPECT_EQ(alerts.shown[0].text,
              "This removes the saved setup, state and automatic schedule. Messages and labels in "
              "Outlook stay untouched.\n\n1,200 messages that Dovane removed from Outlook rely on "
              "your exports. Dovane keeps those exports in its list after the reset, so it can "
              "still restore them.\n\nExports whose record of removed messages Dovane cannot read "
              "now (not connected, or unreadable): 2. Dovane keeps them in its list too.");
    answer(0);
    // The settings are read again as the reset ends, right before the status.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !model.modeUnlocked(); }));
    ASSERT_TRUE(refreshed());
    // Plain is gone with the history that listed it, since no removed message relies on it. The
    // two exports that could not be read stay, because nobody can tell whether messages depend on
    // them.
    EXPECT_EQ(roots(), (QStringList{"Gone/", "Relied/", "Unplugged/"}));
    EXPECT_FALSE(model.cleanup()->enabled());
    EXPECT_EQ(model.mode(), AppMode::standard);
    EXPECT_FALSE(model.modeUnlocked());
}

// Where the exports cannot be noted, the reset forgets nothing and says why.
TEST_F(Maintenance, AResetThatCannotKeepTheExportsChangesNothing) {
    writeSetup();
    // The history is replaced by one whose export is not on disk. Such an export has to be noted
    // before the history goes, and that is the step that must fail here.
    writeFile(Paths::history(), "2026-03-02 10:00\texport\t5\tDocuments\t" + baseDir().toUtf8() +
                                    "/Exports/Unplugged\tWork\n");
    // A folder cannot be opened as a file for writing, so the registry cannot be saved.
    ASSERT_TRUE(QDir().mkpath(Paths::addedExports())); // a folder where the registry goes
    Model model;
    model.health()->refreshStatus();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !model.health()->eventsReading(); }));
    ASSERT_TRUE(resetDone(model));
    EXPECT_EQ(model.errorText(), "Nothing was reset: Dovane could not note where your exports "
                                 "are, and would lose track of them.");
    for (const QString& kept : {Paths::config(), Paths::history()})
        EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
}

TEST_F(Maintenance, ResetAsksFirstAndReturnsToTheMainPage) {
    writeSetup();
    Model model;
    model.setHomePage(HomePage::diagnosis);
    model.maintenance()->confirmReset();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "Reset settings?");
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Reset settings", "Cancel"}));
    answer(1);
    // That nothing happens cannot be waited for, so the event loop runs for a short time in which
    // a wrongly started reset would delete the files.
    testing_support::runEventsFor(50);
    EXPECT_TRUE(QFileInfo::exists(Paths::config()));
    EXPECT_EQ(model.homePage(), HomePage::diagnosis);

    model.maintenance()->confirmReset();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    answer(0);
    // The page is checked without waiting: it changes together with the answer, while the files go
    // later.
    EXPECT_EQ(model.homePage(), HomePage::main);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !QFileInfo::exists(Paths::config()); }));
}

// A run, a move or deletion of an export, and an archive index being built all count as work:
// a reset would lose their records, an uninstall would cut them short.
TEST_F(Maintenance, ResetAndUninstallAreRefusedWhileWorkRuns) {
    // Each kind of work is a function, because it has to be started on the new Model of its round.
    const struct {
        const char* work;
        std::function<void(Model&)> start;
    } cases[] = {
        {"an export", [](Model& m) { m.setStep(Step::exporting); }},
        {"an export's move",
         [](Model& m) { m.exports()->setExportAdminBusy(QString("Moving “E1”…")); }},
        {"an archive index",
         [](Model& m) {
             // The last of the four functions reports that an index is being built, and that is
             // all the refusal needs.
             m.setArchiveDoor({{}, {}, {}, [] { return true; }});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        testing_support::clearBase();
        writeSetup();
        // The alerts double lives as long as the test, so alerts of an earlier round would spoil
        // the count of 2 below.
        alerts.shown.clear();
        Model model;
        c.start(model);
        model.maintenance()->confirmReset();
        model.maintenance()->confirmUninstall();
        // The refusals appear within the calls themselves, so no waiting is needed here, unlike
        // for the reset question.
        ASSERT_EQ(alerts.shown.size(), 2);
        for (const platform::Alert& shown : alerts.shown) {
            EXPECT_EQ(shown.style, platform::Alert::Style::informational);
            EXPECT_EQ(shown.text, "Wait for the current operation to finish, then try again.");
            EXPECT_EQ(shown.buttons, QStringList{"OK"});
        }
        EXPECT_EQ(alerts.shown[0].title, "Reset");
        EXPECT_EQ(alerts.shown[1].title, "Uninstall");
        // reset refuses by itself too, so a caller that skips the question cannot start it during
        // work either.
        EXPECT_FALSE(model.maintenance()->reset());
        testing_support::runEventsFor(50);
        EXPECT_TRUE(QFileInfo::exists(Paths::config()));
        EXPECT_TRUE(QFileInfo::exists(Paths::history()));
        alerts.pending.clear();
    }
}

// The check made before the question is out of date once the user answers, so it is made again
// then. The second alert is the refusal, and the configuration stays.
TEST_F(Maintenance, WorkStartedWhileTheResetQuestionWasOpenRefusesIt) {
    writeSetup();
    Model model;
    model.maintenance()->confirmReset();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    model.setStep(Step::scanning);
    answer(0);
    ASSERT_EQ(alerts.shown.size(), 2);
    EXPECT_EQ(alerts.shown[1].title, "Reset");
    testing_support::runEventsFor(50);
    EXPECT_TRUE(QFileInfo::exists(Paths::config()));
}

TEST_F(Maintenance, TheUninstallPagesGoForwardAndBackAndCancelLeavesAll) {
    writeSetup();
    Model model;
    model.maintenance()->confirmUninstall();
    // value gives an empty alert for a page that was not shown, so a missing page fails the
    // comparison instead of reading past the list.
    const auto page = [&](int n) { return alerts.shown.value(n); };
    EXPECT_EQ(page(0).title, "Uninstall Dovane? (1/3)");
    EXPECT_TRUE(page(0).text.startsWith("Uninstalling removes Dovane's settings"));
    EXPECT_EQ(page(0).buttons, (QStringList{"Next", "Cancel"}));
    answer(0);
    EXPECT_EQ(page(1).title, "Uninstall Dovane? (2/3)");
    EXPECT_EQ(page(1).buttons, (QStringList{"Next", "Back", "Cancel"}));
    answer(1); // Back
    EXPECT_EQ(page(2).title, "Uninstall Dovane? (1/3)");
    EXPECT_EQ(page(2).buttons, (QStringList{"Next", "Cancel"}));
    // Back showed page 1 again as a new alert, number 2. The first answer leads to page 2 as
    // number 3, the second to page 3 as number 4, which is why the last page is found at 4.
    answer(0);
    answer(0);
    EXPECT_EQ(page(4).title, "Uninstall Dovane? (3/3)");
    EXPECT_EQ(page(4).buttons, (QStringList{"Uninstall", "Back", "Cancel"}));
    EXPECT_TRUE(page(4).firstDestructive);
    answer(2); // Cancel
    testing_support::runEventsFor(100);
    EXPECT_EQ(alerts.shown.size(), 5);
    EXPECT_TRUE(QFileInfo::exists(Paths::config()));
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_TRUE(ended.ended.isEmpty());
}

// A program installed in the user's own prefix, with the files it is made of.
QString installPerUser(const QString& home) {
    const QString prefix = home + "/.local";
    writeFile(prefix + "/bin/dovane", "program");
    writeFile(prefix + "/libexec/dovane/osascript", "engine");
    writeFile(prefix + "/share/dovane/engine.applescript", "script");
    return prefix;
}

TEST_F(Maintenance, UninstallEmptiesTheSupportFolderWithoutFollowingALink) {
    writeSetup();
    writeFile(support("index/E1/index.sqlite"), "db");
    writeFile(baseDir() + "/Outside/keep.txt", "mine");
    // The link must be removed as a link. Following it would delete keep.txt, which lies outside
    // the support folder.
    ASSERT_TRUE(QFile::link(baseDir() + "/Outside", support("linked")));
    writeFile(Scheduler::legacyPlistPath(), "<plist/>");
    writeFile(baseDir() + "/Library/Caches/Dovane/cache.bin", "cache");
    platform::setInstallPrefix(installPerUser(home.path()));
    Model model;

    model.maintenance()->uninstall();
    // Ending the process is the last step of an uninstall, so everything else can be checked once
    // it is recorded.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !ended.ended.isEmpty(); }));
    EXPECT_EQ(ended.ended, QList<int>{0});
    EXPECT_TRUE(QFileInfo(Paths::support()).isDir());
    // Hidden and system entries are listed as well, since a plain listing would miss a file with a
    // leading dot.
    EXPECT_EQ(QDir(Paths::support())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
    EXPECT_EQ(testing_support::readFile(baseDir() + "/Outside/keep.txt"), "mine");
    EXPECT_EQ(testing_support::readFile(baseDir() + "/Exports/E1/MANIFEST.csv"), "path,sha256\n");
    EXPECT_FALSE(QFileInfo::exists(Scheduler::legacyPlistPath()));
    EXPECT_FALSE(QFileInfo::exists(baseDir() + "/Library/Caches/Dovane"));
    EXPECT_EQ(services.callsOf("bootout").last(),
              (QStringList{"bootout", "gui/" + Scheduler::uid() + "/com.velquor.dovane"}));
    // The Trash gets resolved paths, and a temporary folder may itself lie behind a link, as on
    // macOS, so the expected prefix is resolved too. Of bin just the one file goes, of libexec and
    // share the program's whole folders.
    const QString prefix = QFileInfo(home.path() + "/.local").canonicalFilePath();
    EXPECT_EQ(trash.trashed(), (QStringList{prefix + "/bin/dovane", prefix + "/libexec/dovane",
                                            prefix + "/share/dovane"}));
    EXPECT_TRUE(alerts.shown.isEmpty());
}

// The prefix is not set to the test home here, so the program counts as not the user's own. The
// settings are deleted all the same, and the user is told to move the program.
TEST_F(Maintenance, AProgramOutsideTheUsersPrefixIsShownNotTrashed) {
    writeSetup();
    Model model;
    model.maintenance()->uninstall();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    EXPECT_TRUE(trash.trashed().isEmpty());
    EXPECT_EQ(alerts.shown[0].title, "The app could not be moved to the Trash");
    EXPECT_EQ(alerts.shown[0].text,
              "The settings were deleted. Move the program’s file “dovane” to the Trash yourself.");
    EXPECT_TRUE(ended.ended.isEmpty()); // the user reads the alert first
    EXPECT_FALSE(QFileInfo::exists(Paths::config()));
    answer(0);
    // Answering the alert shows the program's file in the file manager, in one call with one path,
    // and then ends the process.
    EXPECT_EQ(workspace.revealed, QList<QStringList>{{platform::programExecutable()}});
    EXPECT_EQ(ended.ended, QList<int>{0});
}

TEST_F(Maintenance, ATrashThatFailsIsTold) {
    platform::setInstallPrefix(installPerUser(home.path()));
    // The program is in the user's prefix this time, so moving it is tried and fails. The user
    // gets the same alert as for a program elsewhere, and the process still ends after the answer.
    trash.works = false;
    Model model;
    model.maintenance()->uninstall();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    EXPECT_EQ(alerts.shown[0].title, "The app could not be moved to the Trash");
    answer(0);
    EXPECT_EQ(ended.ended, QList<int>{0});
}

TEST_F(Maintenance, ASupportFolderThatLeadsOutOfTheBaseFolderIsNotEmptied) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    writeFile(outside.path() + "/config.tsv", "someone else's\n");
    // The folder above must exist before a link can be made in it. The link then takes the place
    // of the support folder, and its name must not end in a slash.
    QDir().mkpath(QFileInfo(Paths::support().chopped(1)).path());
    ASSERT_TRUE(QFile::link(outside.path(), Paths::support().chopped(1)));
    Model model;
    model.maintenance()->uninstall();
    // The alert about the program comes after the settings have been dealt with, so once it is
    // open a wrong deletion would already show.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    EXPECT_EQ(testing_support::readFile(outside.path() + "/config.tsv"), "someone else's\n");
}

} // namespace
