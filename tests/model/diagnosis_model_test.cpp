#include "foundation/DebugMode.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/PasteboardDouble.h"
#include "platform/RunningAppsDouble.h"
#include "platform/WebLinksDouble.h"
#include "platform/WorkspaceDouble.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <QUrlQuery>

namespace {

class Diagnosis : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(tempDir));
    }
    bool generated() {
        return QTest::qWaitFor([&] { return !model.health()->diagBusy(); }, 10000);
    }
    // Sends a report to support through the stand-in engine, run with `faults`; the note shown.
    QString sendThroughTheEngine(const std::string& faults) {
        const EnvOverride mailbox("DOVANE_MAILBOX", mailbox_fixture::root().toStdString());
        const EnvOverride injected("DOVANE_FAULTS", faults);
        mailbox_fixture::account("local", "Pe acest Mac", "local");
        apps.launch(platform::mailClientId);
        model.health()->setDiagText("the report");
        model.health()->sendDiagnosisToSupport();
        QTest::qWaitFor([&] { return model.health()->diagMailNote().has_value(); }, 20000);
        return model.health()->diagMailNote().value_or(QString());
    }

    // The support mail's files go to the temporary folder: one of the test's own.
    const QString tempDir = testing_support::baseDir() + "/tmp";
    EnvOverride tmp{"TMPDIR", tempDir.toStdString()};
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    TimersDouble timers;
    platform::PasteboardDouble pasteboard;
    platform::WebLinksDouble links;
    platform::WorkspaceDouble workspace;
    platform::RunningAppsDouble apps; // the mail client is not installed
    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    // The system names the desktop folder in the home folder of HOME, from its configuration.
    EnvOverride homeVariable{"HOME", home.path().toStdString()};
    EnvOverride configVariable{"XDG_CONFIG_HOME", std::nullopt};
    Model model;
};

TEST_F(Diagnosis, GenerateBuildsOneReportOffTheMainThread) {
    model.health()->setDiagCopied(true);
    model.health()->setDiagMailNote(QString("old note"));
    apps.launch(platform::mailClientId);
    apps.setAutomationStatus(platform::RunningApps::permitted);
    QSignalSpy texts(model.health(), &HealthFlow::diagTextChanged);
    model.health()->generateDiagnosis();
    EXPECT_TRUE(model.health()->diagBusy());
    EXPECT_FALSE(model.health()->diagCopied());
    EXPECT_FALSE(model.health()->diagMailNote());
    model.health()->generateDiagnosis(); // ignored while the first is built
    ASSERT_TRUE(generated());
    QTest::qWait(50); // a second report would come right after the first
    EXPECT_EQ(texts.size(), 1);
    EXPECT_TRUE(model.health()->diagText().startsWith("Dovane 3.4.1 (build "));
    EXPECT_TRUE(model.health()
                    ->diagText()
                    .section('\n', 1, 1)
                    .endsWith(" · " + QSysInfo::currentCpuArchitecture()));
    EXPECT_EQ(model.health()->automation(),
              AutomationAccess::allowed); // from the report's own check
    EXPECT_TRUE(model.health()->diagText().contains("acces permis"));
}

TEST_F(Diagnosis, CopiedShowsFor1800Milliseconds) {
    model.health()->setDiagText("report");
    model.health()->copyDiagnosis();
    EXPECT_EQ(pasteboard.copied, QStringList{"report"});
    EXPECT_TRUE(model.health()->diagCopied());
    timers.advance(1000);
    model.health()->copyDiagnosis(); // the first copy's reset still ends the copied state
    timers.advance(799);
    EXPECT_TRUE(model.health()->diagCopied());
    timers.advance(1);
    EXPECT_FALSE(model.health()->diagCopied());
}

TEST_F(Diagnosis, TheDebugSwitchStoresTheModeBeforeShowingIt) {
    QList<std::pair<bool, QString>> seen; // the shown value and the stored one, at each change
    QObject::connect(model.health(), &HealthFlow::debugOnChanged, [&] {
        seen.append({model.health()->debugOn(), State::get("debug")});
        EXPECT_EQ(DebugMode::on(), model.health()->debugOn());
    });
    model.health()->setDebug(true);
    model.health()->setDebug(false);
    EXPECT_EQ(seen, (QList<std::pair<bool, QString>>{{true, "1"}, {false, "0"}}));
}

TEST_F(Diagnosis, ExportLogsWritesTheFileRevealsItAndClearsTheNote) {
    ASSERT_TRUE(QDir().mkpath(home.path() + "/Desktop"));
    testing_support::writeFile(Paths::appLog(), "2026-03-14 09:00:00  app  I  pornire\n");
    model.health()->exportLogs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.health()->logsNote().has_value(); }));
    EXPECT_EQ(*model.health()->logsNote(), "The log file is on the Desktop.");
    const QString path = home.path() + "/Desktop/Dovane-Jurnale-2026-03-14_0930.txt";
    ASSERT_EQ(workspace.revealed, QList<QStringList>{{path}});
    const QString text = QString::fromUtf8(testing_support::readFile(path));
    EXPECT_TRUE(text.startsWith("Dovane 3.4.1 (build "));
    EXPECT_TRUE(text.contains("\n== Jurnal aplicație (dovane.log) ==\n\n2026-03-14 09:00:00  app  I"
                              "  pornire\n"));
    EXPECT_TRUE(text.endsWith("== Rezumate de export ale motorului ==\n\n"));
    timers.advance(5999);
    EXPECT_TRUE(model.health()->logsNote());
    timers.advance(1);
    EXPECT_FALSE(model.health()->logsNote());
}

// The file goes to the desktop folder the system names, else to the home folder, and the note
// says which; a home folder that is not there is a failure told the same way.
TEST_F(Diagnosis, ExportLogsGoesToTheDesktopTheSystemNamesElseHome) {
    const QString file = "/Dovane-Jurnale-2026-03-14_0930.txt";
    const struct {
        const char* desktopLine; // of user-dirs.dirs; none: no such file
        const char* folder;      // made in the home folder
        const char* writtenIn;   // the home folder's sub-folder; none: not written
        const char* note;
    } cases[] = {
        {nullptr, "Desktop", "/Desktop", "The log file is on the Desktop."},
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Bureau", "/Bureau",
         "The log file is on the Desktop."},
        {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", "Desktop", "",
         "The log file is in your home folder."},
        {nullptr, nullptr, "", "The log file is in your home folder."},
        {nullptr, nullptr, nullptr, "Could not write the file to your home folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        QDir(home.path()).removeRecursively();
        workspace.revealed.clear();
        model.health()->setLogsNote(std::nullopt);
        if (c.writtenIn) {
            ASSERT_TRUE(QDir().mkpath(home.path()));
        }
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(home.path() + "/" + c.folder));
        }
        if (c.desktopLine)
            testing_support::writeFile(home.path() + "/.config/user-dirs.dirs", c.desktopLine);
        model.health()->exportLogs();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.health()->logsNote().has_value(); }));
        EXPECT_EQ(*model.health()->logsNote(), c.note);
        if (!c.writtenIn) {
            EXPECT_TRUE(workspace.revealed.isEmpty());
            continue;
        }
        const QString path = home.path() + c.writtenIn + file;
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(workspace.revealed, QList<QStringList>{{path}});
    }
}

TEST_F(Diagnosis, SupportWithoutAReportDoesNothing) {
    model.health()->sendDiagnosisToSupport();
    QTest::qWait(50);
    EXPECT_FALSE(model.health()->diagMailNote());
    EXPECT_TRUE(pasteboard.copied.isEmpty());
    EXPECT_TRUE(links.opened.isEmpty());
}

// The real stand-in engine composes the message in the mail client.
TEST_F(Diagnosis, SupportLeavesADraftInTheMailClient) {
    ASSERT_EQ(sendThroughTheEngine({}).toStdString(),
              "A new message opened in Outlook to support@dovane.app, "
              "with the diagnostics attached. Send it when you are ready.");
    EXPECT_EQ(QDir(mailbox_fixture::root() + "/local/.Drafts/cur").entryList(QDir::Files).size(),
              1);
    EXPECT_TRUE(pasteboard.copied.isEmpty());
    EXPECT_TRUE(links.opened.isEmpty());
}

// The engine runs but cannot compose: its refusal takes the fallback, not the "mailed" note.
TEST_F(Diagnosis, SupportFallsBackWhenTheEngineRefusesToCompose) {
    ASSERT_EQ(sendThroughTheEngine("compose\trefuse\tother").toStdString(),
              "Could not open Outlook. The diagnostics are copied: paste "
              "them into a message to support@dovane.app.");
    EXPECT_EQ(pasteboard.copied, QStringList{"the report"});
    ASSERT_EQ(links.opened.size(), 1);
    EXPECT_EQ(links.opened.first().scheme(), "mailto");
    EXPECT_TRUE(QDir(mailbox_fixture::root() + "/local/.Drafts/cur").isEmpty());
}

TEST_F(Diagnosis, SupportFallsBackWhenTheMailClientIsMissing) {
    testing_support::writeFile(tempDir + "/dovane-diagnoza-corp.txt", "left by another");
    model.health()->setDiagText("the report");
    model.health()->sendDiagnosisToSupport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.health()->diagMailNote().has_value(); }));
    EXPECT_EQ(*model.health()->diagMailNote(),
              "Could not open Outlook. The diagnostics are copied: paste "
              "them into a message to support@dovane.app.");
    EXPECT_EQ(pasteboard.copied, QStringList{"the report"});
    ASSERT_EQ(links.opened.size(), 1);
    const QUrl link = links.opened.first();
    EXPECT_EQ(link.scheme(), "mailto");
    EXPECT_EQ(link.path(), "support@dovane.app");
    EXPECT_EQ(QUrlQuery(link).queryItemValue("subject", QUrl::FullyDecoded),
              "Dovane 3.4.1: diagnoză");
    // Both files lie in a new folder of ours that only we may enter; a file another user left
    // under the body's name in the shared temporary folder is neither used nor touched.
    const QStringList folders = QDir(tempDir).entryList({"dovane-diagnoza-*"}, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    const QFileInfo folder(tempDir + "/" + folders[0]);
    EXPECT_EQ(folder.permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadUser |
                                                 QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(testing_support::readFile(folder.filePath() + "/Dovane-Diagnoza-2026-03-14_0930.txt"),
              "the report");
    EXPECT_TRUE(testing_support::readFile(folder.filePath() + "/dovane-diagnoza-corp.txt")
                    .startsWith("Bună ziua,"));
    EXPECT_EQ(testing_support::readFile(tempDir + "/dovane-diagnoza-corp.txt"), "left by another");
}

} // namespace
