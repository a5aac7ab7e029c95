// The stand-in engine's labeling modes, run as the program runs them: a real child process over
// a real Maildir tree, answering through the engine runner.
#include "engine/Engine.h"
#include "foundation/Config.h"
#include "foundation/FileLock.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/RunLog.h"
#include "foundation/State.h"
#include "platform/Install.h"
#include "platform/MailClientFacts.h"
#include "standin/Labeling.h"
#include "standin/Mailbox.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

using mailbox_fixture::kSpring;

// Seeds seven messages over two accounts, whose keys "work" and "local" the rules address by their
// display names, "Lucru" and "Pe acest Mac". The messages fall in 2022, 2023 and 2024, so rules
// that depend on the year have something to tell apart.
class LabelingModesTest : public LabelingMailboxTest {
protected:
    // The ids are looked up after the messages are placed. An empty result stops the test here,
    // because rule() would otherwise quietly give every folder the unknown id.
    void SetUp() override {
        LabelingMailboxTest::SetUp();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", ".Projects", "3.M3.h:2,", kSpring);
        fx::message("work", ".Projects.Renovation", "4.M4.h", kSpring, "new");
        fx::message("local", ".Sent Items", "5.M5.h:2,S", kSpring.addYears(-1));
        fx::message("local", ".Sent Items", "6.M6.h:2,S", kSpring);
        fx::message("local", "", "7.M7.h:2,S", kSpring.addYears(1));
        ids_ = fx::folderIds(); // the ids the rules below name
        ASSERT_FALSE(ids_.isEmpty());
    }

    // Takes the folder as "account key/path" and keeps the path, so "local/Sent Items" is stored
    // as "Sent Items". A folder not found gets the id 999999, which is how "work/Gone" stands for
    // a deleted one. The account name is passed separately so that a test can pair a real id with
    // the wrong account. Each rule starts pending, with no applied time.
    ConfigRow rule(const QString& kind, const QString& folder, const QString& acc,
                   const QString& value, bool enabled = true) {
        return ConfigRow{
            kind,   ids_.value(folder, "999999"), acc, folder.section('/', 1), value, true, 0, "",
            enabled};
    }

    QHash<QString, QString> ids_;
};

TEST_F(LabelingModesTest, SilentLabelsNewMessagesAndRecordsTheRun) {
    // Only the first four rules can run: the fifth is disabled and the sixth names a folder that
    // does not exist.
    Config::write({rule("D", "work/Inbox", "Lucru", "Clients"),
                   rule("F", "work/Projects", "Lucru", "Projects"),
                   rule("S", "local/Sent Items", "Pe acest Mac", "2023"),
                   rule("Y", "local/Inbox", "Pe acest Mac", "Family"),
                   rule("D", "work/Sent Items", "Lucru", "Off", false),
                   rule("D", "work/Gone", "Lucru", "Gone")});

    // The total adds up the rules' own counts, 2 + 2 + 1 + 1; the message from 2022 is the one
    // left out of the seven.
    EXPECT_EQ(Engine::runSync({"silent"}), "OK\t6\n");

    // The labels are keyed by the base name, without the ":2,S" flags that end the file name.
    const auto labeled = fx::labels();
    EXPECT_EQ(labeled["1.M1.h"], QStringList{"Clients"});
    EXPECT_EQ(labeled["2.M2.h"], QStringList{"Clients"});
    EXPECT_EQ(labeled["3.M3.h"], QStringList{"Projects"});
    EXPECT_EQ(labeled["4.M4.h"], QStringList{"Projects"}); // subfolder of an "F" rule
    EXPECT_EQ(labeled["5.M5.h"], QStringList{});           // 2022 was not chosen
    EXPECT_EQ(labeled["6.M6.h"], QStringList{"2023"});
    EXPECT_EQ(labeled["7.M7.h"], QStringList{"Family 2024"});

    // This stamp is compared below with the applied time of the rules and with the run log, so a
    // run must use one time for all three.
    const QString lastAuto = State::get("lastAuto");
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$").match(lastAuto).hasMatch())
        << lastAuto.toStdString();

    const QList<ConfigRow> rows = Config::read();
    ASSERT_EQ(rows.size(), 6);
    for (int i : {0, 1, 2, 3}) {
        EXPECT_FALSE(rows[i].pending) << i;
        EXPECT_EQ(rows[i].applied, lastAuto) << i;
    }
    // A rule that could not run must stay pending, or it would look as if it had been applied.
    for (int i : {4, 5}) {
        EXPECT_TRUE(rows[i].pending) << i;
        EXPECT_EQ(rows[i].applied, "") << i;
    }

    const QList<RunEntry> runs = RunLog::parse(QString::fromUtf8(readFile(Paths::runs())));
    // One entry per rule that ran, in the order of the configuration; the two skipped rules leave
    // none.
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].fid, ids_["work/Inbox"]);
    EXPECT_EQ(runs[0].acc, "Lucru");
    EXPECT_EQ(runs[0].label, "Clients");
    EXPECT_EQ(runs[0].added, 2);
    EXPECT_EQ(runs[1].added, 2);
    EXPECT_EQ(runs[2].added, 1);
    EXPECT_EQ(runs[3].added, 1);
    EXPECT_EQ(runs[0].ts, lastAuto);

    QList<HistoryEvent> events = History::read();
    // The whole run makes a single event, with the total and the accounts touched. The local
    // account appears there as "On this Mac", not under the name the rules use.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].type, "auto");
    EXPECT_EQ(events[0].a, "6");
    EXPECT_EQ(events[0].d, "Lucru, On this Mac");
    // A run that ends normally must remove this file, since its presence is what marks a run as
    // cut short.
    EXPECT_FALSE(QFile::exists(Paths::inflight()));

    // Nothing new: the run is recorded per folder, but no history line is added.
    EXPECT_EQ(Engine::runSync({"silent"}), "OK\t0\n");
    EXPECT_EQ(History::read().size(), 1);
    EXPECT_EQ(RunLog::parse(QString::fromUtf8(readFile(Paths::runs()))).size(), 8);
}

// Labels count as added only once the mailbox stored them: a table that cannot take the rows
// leaves the count at 0 and the messages as they were.
TEST_F(LabelingModesTest, LabelsThatCouldNotBeStoredAreNotCounted) {
    // The rule is applied in this process, on a mailbox object kept for the whole test, so both
    // its memory and its return value can be checked after the failure.
    Mailbox box(fx::root());
    ASSERT_TRUE(box.save());
    const QString facts = fx::root() + "/messages.tsv";
    ASSERT_TRUE(QFile::remove(facts));
    ASSERT_TRUE(QDir().mkdir(facts)); // no file can be appended to there
    EXPECT_EQ(Labeling::labelRule(box, rule("D", "work/Inbox", "Lucru", "Clients")), 0);
    // The labels must be absent in memory too: if they stayed there, the retry below would take
    // the messages as already labeled and count 0.
    for (const Mailbox::Folder& f : box.folders())
        for (const QString& id : box.messagesIn(f.id))
            EXPECT_TRUE(box.message(id)->facts.categories.isEmpty())
                << box.message(id)->base.toStdString();

    // Once the folder is out of the way, the same object labels both Inbox messages, so the failed
    // attempt left nothing that blocks a retry.
    ASSERT_TRUE(QDir().rmdir(facts));
    EXPECT_EQ(Labeling::labelRule(box, rule("D", "work/Inbox", "Lucru", "Clients")), 2);
}

TEST_F(LabelingModesTest, SilentWithoutUsableRulesAnswersNoConfig) {
    EXPECT_EQ(Engine::runSync({"silent"}), "ERR\tno-config\n");
    // Each rule fails for a different reason: disabled, unknown folder, a real folder id under
    // another account's name, and a value that is blank once trimmed.
    Config::write({rule("D", "work/Inbox", "Lucru", "Clients", false),
                   rule("D", "work/Gone", "Lucru", "Gone"),
                   rule("D", "work/Inbox", "Pe acest Mac", "Wrong account"),
                   rule("D", "work/Projects", "Lucru", "   ")});
    EXPECT_EQ(Engine::runSync({"silent"}), "ERR\tno-config\n");
    // A refused run must not leave a time behind, or it would pass for a completed one.
    EXPECT_EQ(State::get("lastAuto"), "");
    EXPECT_EQ(fx::labels()["1.M1.h"], QStringList{});
}

// The refusal has to come before any work in all three modes, each with its own answer for the
// cause.
TEST_F(LabelingModesTest, ModesRefuseWhenTheMailClientCannotBeDriven) {
    // A usable rule is in place, so "silent" cannot answer no-config and hide the refusal being
    // tested.
    Config::write({rule("D", "work/Inbox", "Lucru", "Clients")});
    struct Case {
        bool running;
        bool newClient;
        const char* automation;
        const char* answer;
    };
    const Case cases[] = {{false, false, "allowed", "ERR\tnot-running\n"},
                          {true, true, "allowed", "ERR\tnew-outlook\n"},
                          {true, false, "denied", "ERR\tautomation\n"}};
    for (const Case& c : cases) {
        platform::MailClientFacts facts;
        facts.running = c.running;
        facts.newClient = c.newClient;
        facts.automation = c.automation;
        // The engine is a separate process, so the facts reach it through a file in the mailbox
        // root, rewritten for each case.
        writeFile(fx::root() + '/' + facts.fileName(), facts.serialize());
        for (const char* mode : {"silent", "recover"})
            EXPECT_EQ(Engine::runSync({mode}), c.answer) << mode;
        EXPECT_EQ(Engine::runSync({"accounts", Paths::accounts()}), c.answer);
    }
    EXPECT_EQ(fx::labels()["1.M1.h"], QStringList{});
}

// Follows a run that dies partway: the file left behind tells "recover" which folder was
// unfinished, its stored labels are taken off, and a later run labels it afresh.
TEST_F(LabelingModesTest, RecoverPutsBackAFolderCutShortMidway) {
    // With the two seeded messages, one of them in a subfolder, the "F" rule now covers 72.
    for (int i = 0; i < 70; ++i)
        fx::message("work", ".Projects", QString("b%1.M.h:2,").arg(i, 3, 10, QChar('0')), kSpring);
    Config::write({rule("D", "work/Inbox", "Lucru", "Clients"),
                   rule("F", "work/Projects", "Lucru", "Projects")});
    // Inbox (2 messages) and 58 of the Projects folder, then the engine dies.
    writeFile(fx::root() + "/standin-faults.tsv", "silent\tcrash-after\t60\n");
    // An empty answer means the engine died before it could report.
    EXPECT_EQ(Engine::runSync({"silent"}), "");
    ASSERT_TRUE(QFile::exists(Paths::inflight()));
    // Labels are stored 50 at a time, so of the 58 reached in this folder the last 8 were never
    // written.
    int cutShort = 0;
    for (const auto& [base, cats] : fx::labels().asKeyValueRange())
        if (cats == QStringList{"Projects"}) ++cutShort;
    EXPECT_EQ(cutShort, 50); // one stored slice of the folder

    // The fault has to go before the last silent run, which labels 72 messages and would reach the
    // crash point of 60 again.
    QFile::remove(fx::root() + "/standin-faults.tsv");
    EXPECT_EQ(Engine::runSync({"recover"}), "OK\t50\n");
    EXPECT_FALSE(QFile::exists(Paths::inflight()));
    const auto after = fx::labels();
    // Only the interrupted folder loses its labels; the Inbox was finished before the crash and
    // keeps them.
    for (const auto& [base, cats] : after.asKeyValueRange()) {
        const bool inInbox = base == "1.M1.h" || base == "2.M2.h";
        EXPECT_EQ(cats, inInbox ? QStringList{"Clients"} : QStringList{}) << base.toStdString();
    }
    // The finished folder is applied, the one put back stays pending.
    const QList<ConfigRow> rows = Config::read();
    EXPECT_FALSE(rows[0].pending);
    EXPECT_TRUE(rows[1].pending);
    const QList<HistoryEvent> events = History::read();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].type, "warn");
    EXPECT_EQ(events[0].a, "recovered");
    EXPECT_EQ(events[0].b, "Projects");

    // Nothing left to put back.
    EXPECT_EQ(Engine::runSync({"recover"}), "OK\t0\n");
    // The count is 72 and not 74 because the two Inbox messages still carry their label.
    EXPECT_EQ(Engine::runSync({"silent"}), "OK\t72\n");
}

// Both lists follow the account keys, "imap", "local", "work", not the display names, which would
// put "Lucru" before "Pe acest Mac".
TEST_F(LabelingModesTest, AccountListsForTheScanAndTheFreeSpaceSide) {
    fx::account("imap", "ana@example.net", "imap", "imap.example.net");
    EXPECT_EQ(Engine::runSync({"accounts", Paths::support() + "accounts.txt"}), "OK\n");
    EXPECT_EQ(readFile(Paths::support() + "accounts.txt"),
              "ana@example.net\nPe acest Mac\nLucru\n");
    const QString types = Paths::support() + "dovane-acct-1.tsv";
    EXPECT_EQ(Engine::runSync({"account-types", types}), "OK\n");
    // The server is a third column only where there is one; the other rows end after the type,
    // with no trailing tab.
    EXPECT_EQ(readFile(types), "ana@example.net\timap\timap.example.net\n"
                               "Pe acest Mac\tlocal\n"
                               "Lucru\texchange\n");
    // The mode needs a path to write to and answers with an error when none is given.
    EXPECT_EQ(Engine::runSync({"accounts"}), "ERR\tother\n");
}

// The account names come from the accounts' folders and account files alone: no message table
// is read, so the lock an engine holds on them while it writes them keeps none waiting.
TEST_F(LabelingModesTest, AccountsAreListedWithoutOpeningTheMailbox) {
    // Taken before the engine starts and held until the test returns, so an engine that needs this
    // lock could not finish in the meantime.
    const FileLock tables(fx::root() + "/ids.tsv");
    QProcess engine;
    // Started directly so that the wait has a limit: an engine stuck on the lock fails the test
    // after 60 seconds.
    engine.start(platform::engineExecutable(),
                 {platform::engineScript(), "accounts", Paths::support() + "accounts.txt"});
    ASSERT_TRUE(engine.waitForFinished(60000)) << "waits for the mailbox";
    EXPECT_EQ(engine.readAllStandardOutput(), "OK\n");
    EXPECT_EQ(readFile(Paths::support() + "accounts.txt"), "Pe acest Mac\nLucru\n");
}

} // namespace
