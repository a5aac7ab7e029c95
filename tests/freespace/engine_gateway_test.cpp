#include "engine/CleanExchange.h"
#include "engine/UserTemp.h"
#include "freespace/EngineGateway.h"
#include "freespace/MultiPlan.h"
#include "freespace/Restore.h"
#include "freespace/SampleCopies.h"
#include "standin/Mailbox.h"
#include "tests/freespace/StandInMailbox.h"
#include "tests/freespace/harness/ForkedRun.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <ctime>

#include <sys/stat.h>
#include <sys/time.h>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// Local time, and the same moment as receivedText to the second. The fixture stamps the files with
// one and fills the metadata with the other, so changing one alone would break each identity
// match.
const QDateTime received(QDate(2025, 1, 2), QTime(10, 0));
const QString receivedText = QStringLiteral("2025-01-02 10:00:00");

// The boundary is a parameter so that two texts can differ in that alone. The id is passed bare,
// because the angle brackets are added here.
QByteArray messageText(const QString& id, const QString& subject, const QByteArray& boundary,
                       const QByteArray& body = "hello") {
    // The blank line straight after the opening boundary ends an empty part header, so the body is
    // the whole content of the single part.
    return "Message-ID: <" + id.toUtf8() + ">\r\nSubject: " + subject.toUtf8() +
           "\r\nContent-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary +
           "\r\n\r\n" + body + "\r\n--" + boundary + "--\r\n";
}

class EngineGatewayTest : public StandInMailboxTest {
protected:
    // The flags decide what the keep filters see later: "S" is seen and "F" flagged in Maildir
    // names, so a and d are read, b is unread and c is read but flagged.
    void SetUp() override {
        StandInMailboxTest::SetUp();
        fx::account("work", "Work", "imap");
        fx::folder("work", ".Projects");
        deliver("", "a", "a@x", "Alpha", "S");
        deliver("", "b", "b@x", "Beta", "");
        deliver("", "c", "c@x", "Gamma", "FS");
        deliver(".Projects", "d", "d@x", "Delta plan", "S");
        // Opened after the four deliveries, because the message ids used by the tests are read
        // from it.
        Mailbox box(fx::root());
        for (const QString& messageId : box.messagesIn(box.topFolder(0, "Inbox")->id) +
                                            box.messagesIn(box.topFolder(0, "Projects")->id)) {
            const Mailbox::Message* m = box.message(messageId);
            const Mailbox::Folder* f = box.folder(m->folderId);
            Cleanup::Meta meta;
            meta.outlookID = m->id;
            // Holds because each delivery above uses its base name plus "@x" as Message-ID. A new
            // message that breaks this pattern would get metadata that does not describe it.
            meta.messageID = m->base + "@x";
            meta.account = "Work";
            meta.folder = f->pathText();
            meta.folderID = f->id;
            meta.received = receivedText;
            meta.subject = subjects_.value(m->base);
            meta.path = "Work/" + m->base + ".eml";
            metas_.insert(m->base, meta);
        }
        // The ids collected above are put to a gateway that works on the mailbox folder and not on
        // this object, so the state is saved before a test body runs.
        ASSERT_TRUE(box.save());
    }
    // An empty dir stands for the inbox. The subject is remembered by base name because SetUp
    // needs it again when it builds the metadata.
    void deliver(const QString& dir, const QString& base, const QString& id, const QString& subject,
                 const QString& flags) {
        const QString path = fx::folder("work", dir) + "/cur/" + base + ":2," + flags;
        writeFile(path, messageText(id, subject, "B_111_222"));
        QFile f(path);
        // ReadWrite does not truncate, so the text just written stays. The time is set after
        // writing, since a later write would move the modification time to the present.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(received, QFileDevice::FileModificationTime);
        subjects_.insert(base, subject);
    }
    // An unknown base gives a default Meta with an empty id rather than a failure, so a mistyped
    // name shows up only in the answers.
    Cleanup::Meta meta(const QString& base) const { return metas_.value(base); }
    QString id(const QString& base) const { return metas_.value(base).outlookID; }
    static Cleanup::LedgerRow row(const Cleanup::Meta& m) {
        Cleanup::LedgerRow r;
        r.meta = m;
        return r;
    }
    // An exported copy of a message, as the free-space side would name it.
    QString exported(const QString& name, const QByteArray& text) {
        // The name may hold folders: "Work/a.eml" lands at the place that the export root joined
        // with a message's path points to.
        const QString path = baseDir() + "/export/" + name;
        writeFile(path, text);
        return path;
    }

    // Built without a mode, so deletions through it end in Deleted Items. Each test gets a new
    // fixture object, so changed filters and counters such as newFolders do not carry over.
    EngineGateway gateway;

private:
    QHash<QString, QString> subjects_;
    QHash<QString, Cleanup::Meta> metas_;
};

TEST_F(EngineGatewayTest, ExistenceIsDecidedForAllOrNone) {
    // An empty question is decided: the result holds an empty set and is not nullopt.
    EXPECT_EQ(gateway.existsBatch({}), QSet<QString>());
    EXPECT_EQ(gateway.existsBatch({id("a"), "999999"}), QSet<QString>{id("a")});
    // An answer the engine could not give for one id leaves the whole call undecided.
    EXPECT_EQ(gateway.existsBatch({id("a"), "x1"}), std::nullopt);
    // The single question takes undecided for present. "x1" leaves the batch above undecided and
    // so counts as existing here, while "999999" gets a definite no.
    EXPECT_TRUE(gateway.exists("x1"));
    EXPECT_FALSE(gateway.exists("999999"));
    // An id that would split spec.tsv is never sent: undecided, so never taken for gone.
    EXPECT_EQ(gateway.existsBatch({id("a"), "5\t6"}), std::nullopt);
    EXPECT_TRUE(gateway.exists("7\n8"));
    {
        // A fault line has three fields parted by tabs: the request, what happens to it and an
        // argument. The closing brace ends the scope, so the next block starts without this fault.
        ScopedEnv refuse("DOVANE_FAULTS", "clean-check\trefuse\tnot-running");
        EXPECT_EQ(gateway.existsBatch({id("a")}), std::nullopt);
    }
    {
        ScopedEnv noRows("DOVANE_FAULTS", "clean-check\tanswer\tOK"); // no out.tsv written
        EXPECT_EQ(gateway.existsBatch({id("a")}), std::nullopt);
        // The same failed answer reads differently here: identity has no undecided result, so a
        // message nobody vouched for is simply not among the matches.
        EXPECT_EQ(gateway.identityMatchesBatch({meta("a")}), QSet<QString>());
    }
}

TEST_F(EngineGatewayTest, EveryQuestionTakesItsExchangeFolderAway) {
    // A temporary folder of the test's own, so that what is listed below can only come from these
    // questions.
    const QString temp = baseDir() + "/temp";
    ASSERT_TRUE(QDir().mkpath(temp));
    ScopedEnv ownTemp("TMPDIR", QFile::encodeName(temp));
    // Lists the folder anew at each call, hidden names included, so a leftover cannot escape by
    // starting with a dot.
    const auto left = [&] {
        return QDir(temp).entryList({"dovane-clean-*"}, QDir::AllEntries | QDir::Hidden);
    };
    const struct {
        const char* faults;
        std::optional<QSet<QString>> answer;
    } cases[] = {
        {"", QSet<QString>{id("a")}},
        {"clean-check\trefuse\tnot-running", std::nullopt},
        {"clean-check\tanswer\tOK", std::nullopt},     // no out.tsv written
        {"clean-check\tcrash-after\t0", std::nullopt}, // killed at its first message
    };
    for (const auto& c : cases) {
        // Set anew for each case and undone at the end of the pass, so one case's fault does not
        // reach the next. The folder has to be gone after a refusal or a crash just as after an
        // answer.
        ScopedEnv faults("DOVANE_FAULTS", c.faults);
        EXPECT_EQ(gateway.existsBatch({id("a"), "999999"}), c.answer) << c.faults;
        EXPECT_EQ(left(), QStringList()) << c.faults;
    }
    // A request the engine is handed in its folder reads as what was asked.
    EXPECT_EQ(gateway.identityMatchesBatch({meta("a"), meta("d")}),
              (QSet<QString>{id("a"), id("d")}));
    EXPECT_EQ(left(), QStringList());
}

TEST_F(EngineGatewayTest, QuestionsAtOnceAreEachAnswered) {
    const QStringList held{id("a"), id("b"), id("c"), id("d")};
    const QSet<QString> present(held.begin(), held.end());
    // Sets the table's modification time an hour back, so that it no longer looks just written. A
    // failed ASSERT returns from this lambda alone, and the test goes on.
    const auto settle = [] {
        const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(fx::root() + "/ids.tsv").constData(), hourAgo), 0);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters, as each case works on what the one before left: the first sees the table
    // as SetUp wrote it, the second ages it, the third finds it unchanged since, and the fourth
    // slows the engines down.
    const std::vector<Case> cases{
        {"a table just written", [] {}},
        {"an index to be made", settle},
        {"an index of the table as it is", [] {}},
        {"engines that linger",
         [] { writeFile(fx::root() + "/standin-faults.tsv", "clean-check\tdelay\t200\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Six threads add to this count, so it is atomic; it is checked once, after they have all
        // been joined. It is declared inside the loop so that each case starts from zero.
        std::atomic<int> wrong{0};
        std::vector<std::thread> askers;
        for (int t = 0; t < 6; ++t)
            askers.emplace_back([&, t] {
                // Thread and round together pick the question. Thread 0 in round 0 gives 0 and
                // adds the unknown id; in round 1 it gives 1 and asks for the held ids alone. In
                // each round three threads ask each way.
                for (int round = 0; round < 3; ++round) {
                    // An id not handed out yet sends the question the long way.
                    const QStringList asked = (t + round) % 2 ? held : held + QStringList{"999999"};
                    // Both forms expect the same set, since the unknown id must not come back. An
                    // undecided answer differs from the set too and counts as wrong.
                    if (gateway.existsBatch(asked) != present) ++wrong;
                }
            });
        for (std::thread& t : askers)
            t.join();
        EXPECT_EQ(wrong, 0);
        // With every asker joined no run is left, so the lock file has to be gone as well.
        EXPECT_FALSE(QFile::exists(Paths::runLock()));
    }

    // The delay from the last case would otherwise slow the planning questions below.
    QFile::remove(fx::root() + "/standin-faults.tsv");

    // The planning side asks a few at once, one id a question here, and hears every answer.
    Cleanup::Plan plan;
    for (const char* base : {"a", "b", "c", "d"})
        plan.eligible.append({meta(base), 10, "aa"});
    // A fifth candidate with an id the mailbox does not hold. It gets a path of its own because
    // exclusions name a message by path, and "a" itself has to stay eligible.
    Cleanup::Meta gone = meta("a");
    gone.outlookID = "999999";
    gone.path = "Work/gone.eml";
    plan.eligible.append({gone, 10, "aa"});
    Cleanup::PresenceCache cache(7200);
    // With one id a question, five candidates make five questions: four messages are found and
    // stay eligible, and the fifth moves to the excluded list with its reason.
    const Cleanup::Presence presence = Cleanup::dropMissing(plan, gateway, cache, 1);
    EXPECT_TRUE(presence.complete);
    EXPECT_EQ(presence.plan.eligible.size(), 4);
    EXPECT_EQ(presence.plan.excluded,
              (QList<Cleanup::Exclusion>{{"Work/gone.eml", Cleanup::Reason::notInOutlook}}));
}

TEST_F(EngineGatewayTest, IdentityHonoursTheKeepFilters) {
    const QList<Cleanup::Meta> all{meta("a"), meta("b"), meta("c"), meta("d")};
    EXPECT_EQ(gateway.identityMatchesBatch({}), QSet<QString>());
    // Under the default filters b drops out as unread and c as flagged, although their metadata is
    // right.
    EXPECT_EQ(gateway.identityMatchesBatch(all), (QSet<QString>{id("a"), id("d")}));
    // The filters are read at each call, so the same gateway and the same four messages now give
    // four matches.
    gateway.filters.excludeUnread = false;
    gateway.filters.excludeFlagged = false;
    EXPECT_EQ(gateway.identityMatchesBatch(all),
              (QSet<QString>{id("a"), id("b"), id("c"), id("d")}));

    // "a" matched just above under these same filters, so a refusal here can come only from the
    // changed subject, and below only from the changed day.
    Cleanup::Meta changed = meta("a");
    changed.subject = "Something else";
    EXPECT_FALSE(gateway.identityMatches(changed));
    Cleanup::Meta otherDay = meta("a");
    otherDay.received = "2025-01-03 10:00:00";
    EXPECT_FALSE(gateway.identityMatches(otherDay));
    // Free text with a TAB and a line break reaches the engine as one field.
    Cleanup::Meta split = meta("d");
    split.subject = "Delta\tplan";
    EXPECT_TRUE(gateway.identityMatches(split));
    split.subject = "Delta\nplan";
    EXPECT_TRUE(gateway.identityMatches(split));
    // A damaged stamp is refused: the row is undecided, not matched.
    Cleanup::Meta damaged = meta("a");
    // The added id would start a line of its own in the request if it got through, and could be
    // read as a row about b.
    damaged.received = receivedText + "\n" + id("b");
    EXPECT_FALSE(gateway.identityMatches(damaged));
}

TEST_F(EngineGatewayTest, ContentCheckIgnoresBoundaryTokens) {
    // Stored with boundary B_111_222 and exported with B_987_654, but otherwise equal, so it
    // counts as a match. The copy of b below differs in its body too, and that is a mismatch.
    exported(meta("a").path, messageText("a@x", "Alpha", "B_987_654"));
    exported(meta("b").path, messageText("b@x", "Beta", "B_1_2", "changed body"));
    exported("z.eml", "x");
    const QString root = baseDir() + "/export/";
    const QList<Cleanup::ContentItem> items{
        {meta("a"), root},
        {meta("b"), root},
        {Cleanup::Meta{.path = "z.eml", .outlookID = "999999"}, root},
        {meta("c"), root}, // never written
    };
    const auto verdicts = gateway.contentCheck(items);
    // Each item gets a verdict, even when no comparison was possible: unknown covers both a
    // message the engine does not hold and a copy that is not there.
    EXPECT_EQ(verdicts.size(), 4);
    EXPECT_EQ(verdicts.value(id("a")), Cleanup::ContentCheck::match);
    EXPECT_EQ(verdicts.value(id("b")), Cleanup::ContentCheck::mismatch);
    EXPECT_EQ(verdicts.value("999999"), Cleanup::ContentCheck::unknown);
    EXPECT_EQ(verdicts.value(id("c")), Cleanup::ContentCheck::unknown);
    EXPECT_TRUE(gateway.contentCheck({}).isEmpty());
}

// The exported copy is read beneath the export without following a link: one reached through a
// linked folder is not compared, even when the link stays inside.
TEST_F(EngineGatewayTest, ContentCheckReadsNoCopyThroughALink) {
    exported(meta("a").path, messageText("a@x", "Alpha", "B_987_654"));
    const QString root = baseDir() + "/export/";
    ASSERT_TRUE(QFile::link(root + "Work", root + "Linked"));
    Cleanup::Meta throughLink = meta("a");
    // Drops the first path component and puts the link in its place, so "Work/a.eml" becomes
    // "Linked/a.eml" and still leads to the same file.
    throughLink.path = "Linked/" + throughLink.path.section(u'/', 1);
    EXPECT_EQ(gateway.contentCheck({{throughLink, root}}).value(id("a")),
              Cleanup::ContentCheck::unknown);
    // The same file by its own path matches, which shows that the link and not the content caused
    // the unknown above.
    EXPECT_EQ(gateway.contentCheck({{meta("a"), root}}).value(id("a")),
              Cleanup::ContentCheck::match);
}

TEST_F(EngineGatewayTest, TrashThenCheckThenMoveBack) {
    // Both messages leave their folders before .Projects is removed below; d would be lost with
    // the folder otherwise.
    gateway.deleteBatch({id("a"), id("d")});
    // A message in Deleted Items does not count as existing, though it can still be moved back.
    EXPECT_EQ(gateway.existsBatch({id("a"), id("d"), id("b")}), QSet<QString>{id("b")});
    // The user removed the folder meanwhile: it is made again from its path.
    ASSERT_TRUE(QDir(fx::root() + "/work/.Projects").removeRecursively());
    const auto moved = gateway.moveBack({row(meta("a")), row(meta("d")), row(meta("b"))});
    EXPECT_EQ(moved.value(id("a")), "moved");
    EXPECT_EQ(moved.value(id("d")), "moved");
    EXPECT_EQ(moved.value(id("b")), "gone"); // never in Deleted Items
    // Inbox was still there for a, so only the Projects folder of d had to be made.
    EXPECT_EQ(gateway.newFolders, 1);
    // The ids outlive the way to Deleted Items and back, so the metadata collected in SetUp still
    // finds the messages.
    EXPECT_EQ(gateway.existsBatch({id("a"), id("d")}), (QSet<QString>{id("a"), id("d")}));
    EXPECT_TRUE(QDir(fx::root() + "/work/.Projects/cur").exists());
    EXPECT_TRUE(gateway.moveBack({}).isEmpty());
}

TEST_F(EngineGatewayTest, PurgeTakesOnlyWhatIsInDeletedItems) {
    // Nothing purged is a decided answer, an empty set and not nullopt.
    EXPECT_EQ(gateway.purgeBatch({meta("a")}), QSet<QString>()); // still in its folder
    gateway.deleteMessage(id("a"));
    gateway.deleteMessage(id("b"));
    Cleanup::Meta changed = meta("b");
    // The id is right and b does lie in Deleted Items, but the Message-ID differs. The id alone is
    // not enough to purge, so b is left out of the result.
    changed.messageID = "someone-else@x";
    EXPECT_EQ(gateway.purgeBatch({meta("a"), changed}), QSet<QString>{id("a")});
    EXPECT_EQ(gateway.existsBatch({id("a")}), QSet<QString>());
    EXPECT_TRUE(
        QDir(fx::root() + "/work/.Deleted Items/cur").entryList({"a:*"}, QDir::Files).isEmpty());
    ScopedEnv refuse("DOVANE_FAULTS", "clean-purge\trefuse\tnot-running");
    EXPECT_EQ(gateway.purgeBatch({meta("b")}), std::nullopt);
    // The refusal is still in force here, yet an empty request has a decided answer.
    EXPECT_EQ(gateway.purgeBatch({}), QSet<QString>());
}

// Asked where messages moved to Deleted Items are now, the engine removes nothing: one purged
// is gone, one still there is in Deleted Items, one dragged back is elsewhere.
TEST_F(EngineGatewayTest, WhereRemovedAsksWithoutRemoving) {
    // The next three lines bring about the three states in turn: a is purged, b is moved back and
    // d stays in Deleted Items.
    gateway.deleteBatch({id("a"), id("b"), id("d")});
    ASSERT_EQ(gateway.purgeBatch({meta("a")}), QSet<QString>{id("a")});
    ASSERT_EQ(gateway.moveBack({row(meta("b"))}).value(id("b")), "moved");
    using W = Cleanup::Whereabouts;
    const QHash<QString, W> expected{
        {id("a"), W::gone}, {id("b"), W::elsewhere}, {id("d"), W::inDeletedItems}};
    EXPECT_EQ(gateway.whereRemoved({meta("a"), meta("b"), meta("d")}), expected);
    EXPECT_EQ(gateway.whereRemoved({meta("d")}), (QHash<QString, W>{{id("d"), W::inDeletedItems}}));
    EXPECT_EQ(gateway.moveBack({row(meta("d"))}).value(id("d")), "moved"); // it was left there
    EXPECT_EQ(gateway.whereRemoved({}), (QHash<QString, W>()));
    // The question travels as the clean-purge request, so a refusal of that request leaves it
    // undecided.
    ScopedEnv refuse("DOVANE_FAULTS", "clean-purge\trefuse\tnot-running");
    EXPECT_EQ(gateway.whereRemoved({meta("a")}), std::nullopt);
}

// A program killed while the engine copies a sample leaves the copy in the samples folder, never
// in a temporary folder, and the next start sweeps it.
TEST_F(EngineGatewayTest, AContentCheckKilledMidwayLeavesItsCopyForTheNextStartToSweep) {
    // The engine is to stop after its first message and stay alive, which gives the test a fixed
    // moment at which one copy has been made.
    writeFile(fx::root() + "/standin-faults.tsv", "clean-content\thang-after\t1\n");
    const QList<Cleanup::ContentItem> items{
        {meta("a"), exported("a.eml", messageText("a@x", "Alpha", "B_1_2"))},
        {meta("b"), exported("b.eml", messageText("b@x", "Beta", "B_1_2"))},
    };
    // Runs in a child process, so that it can be killed in the middle of the call without ending
    // the test.
    crash::ForkedChild program([&] { gateway.contentCheck(items); });
    const QString hung = fx::root() + "/standin-hung.txt";
    // The file appears once the engine hangs and holds its process id, so killing the program
    // earlier could miss the copy.
    ASSERT_TRUE(testing_support::waitUntil([&] { return QFile::exists(hung); }, 60000));
    program.kill();
    program.wait();
    // The engine is a process of its own and is not ended by killing the program, so it has to be
    // stopped by its own id.
    const pid_t engine = pid_t(testing_support::readFile(hung).trimmed().toLongLong());
    // Text that is no number converts to 0, and kill with process id 0 would signal the test's own
    // process group.
    ASSERT_GT(engine, 0);
    ::kill(engine, SIGKILL);
    // Signal 0 sends nothing and merely asks whether the process can be signalled; a failure tells
    // that the engine is gone.
    ASSERT_TRUE(testing_support::waitUntil([&] { return ::kill(engine, 0) != 0; }, 30000));
    QFile::remove(hung);
    QFile::remove(fx::root() + "/standin-faults.tsv");

    const QStringList left =
        QDir(SampleCopies::folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1);
    const QString check = SampleCopies::folder() + left.first();
    EXPECT_EQ(QDir(check).entryList(QDir::Files).size(), 1); // the first message's copy
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(SampleCopies::folder()).constData(), &st), 0);
    // No permission bit for group or others may be set. lstat looks at the entry itself and would
    // not follow a link put in its place.
    EXPECT_EQ(st.st_mode & 077, 0u); // the user's only
    // Made a while before this start.
    const struct timeval before[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(check).constData(), before), 0);
    SampleCopies::sweep();
    EXPECT_FALSE(QFileInfo::exists(check));
    // The killed request's own folder holds ids and paths only; it goes with the test's.
    for (const QString& name :
         QDir(UserTemp::folder()).entryList({"dovane-clean-*"}, QDir::Dirs | QDir::Hidden))
        EXPECT_TRUE(CleanExchange::removeFolder(UserTemp::folder() + u'/' + name));
}

TEST_F(EngineGatewayTest, APurgingGatewayDeletesForGood) {
    EngineGateway purging(Cleanup::DeleteMode::purge);
    EXPECT_EQ(purging.mode(), Cleanup::DeleteMode::purge);
    // The malformed id next to it does not stop a from being deleted.
    purging.deleteBatch({id("a"), "not-an-id"});
    EXPECT_EQ(gateway.existsBatch({id("a"), id("b")}), QSet<QString>{id("b")});
    // Opened after the deletion, so it reads the mailbox as the purge left it.
    const Mailbox box(fx::root());
    EXPECT_EQ(box.message(id("a")), nullptr); // not even in Deleted Items
}

TEST_F(EngineGatewayTest, DeleteReturnsWhateverTheEngineAnswers) {
    ScopedEnv refuse("DOVANE_FAULTS", "clean-delete\trefuse\tother");
    // The call reports nothing back, so a caller learns the outcome by asking for existence
    // afterwards. The refusal names only clean-delete, so that question is still answered.
    EXPECT_NO_THROW(gateway.deleteBatch({id("a")}));
    EXPECT_EQ(gateway.existsBatch({id("a")}), QSet<QString>{id("a")});
}

TEST_F(EngineGatewayTest, ImportVerifyAndPresence) {
    // Takes the metadata by value and clears the id in the copy alone, as a message to be imported
    // has none yet.
    auto item = [&](Cleanup::Meta m, const QString& file) {
        m.outlookID.clear();
        return Cleanup::ImportItem{row(m), file};
    };
    Cleanup::Meta intoInbox = meta("b");
    intoInbox.path = "Work/e.eml";
    // The tab is there on purpose: the category arrives as "Red Dot", so that it stays one field
    // on the way.
    intoInbox.categories = {"Blue", "Red\tDot"};
    intoInbox.isRead = false;
    intoInbox.flag = 1;
    Cleanup::Meta intoNew = meta("a");
    intoNew.path = "Work/f.eml";
    // A folder the fixture did not make, so it is created from the path. newFolders counts it
    // once, although the path has two levels.
    intoNew.folder = "Archive/2019";
    intoNew.folderID = "424242";
    Cleanup::Meta noAccount = meta("a");
    noAccount.path = "Gone/g.eml";
    noAccount.account = "Old job";
    Cleanup::Meta notEml = meta("a");
    notEml.path = "Work/h.txt";
    const QString e = exported("e.eml", messageText("e@x", "Echo", "B_5_5"));
    const QString f = exported("f.eml", messageText("f@x", "Foxtrot", "B_6_6"));

    const auto imported = gateway.importMessages({item(intoInbox, e), item(intoNew, f),
                                                  item(noAccount, exported("g.eml", "x")),
                                                  item(notEml, exported("h.txt", "x"))});
    // Results are keyed by the path in the metadata. The message of a missing account is skipped
    // and counted in accountsGone; the one whose path does not end in .eml is left out and not
    // counted there.
    ASSERT_EQ(imported.size(), 2);
    EXPECT_EQ(gateway.newFolders, 1);
    EXPECT_EQ(gateway.accountsGone, 1);
    const QString eId = imported.value("Work/e.eml"), fId = imported.value("Work/f.eml");
    EXPECT_FALSE(eId.isEmpty());
    EXPECT_NE(eId, fId);

    // The metadata still carries the subjects of b and a, while the files say Echo and Foxtrot.
    // The subjects have to be put right for the check to pass; the Message-IDs still differ and do
    // not stop it.
    Cleanup::Meta echo = intoInbox, foxtrot = intoNew;
    echo.subject = "Echo";
    foxtrot.subject = "Foxtrot";
    EXPECT_EQ(gateway.verifyImported({{eId, echo}, {fId, foxtrot}, {"999999", echo}}),
              (QSet<QString>{eId, fId}));
    // An id that exists but is paired with the other message's metadata is not verified.
    EXPECT_EQ(gateway.verifyImported({{eId, foxtrot}}), QSet<QString>());
    EXPECT_EQ(gateway.verifyImported({}), QSet<QString>());

    {
        const Mailbox box(fx::root());
        const Mailbox::Message* m = box.message(eId);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->read());
        EXPECT_TRUE(m->flagged());
        EXPECT_EQ(m->facts.categories, (QStringList{"Blue", "Red Dot"}));
        EXPECT_EQ(box.folder(box.message(fId)->folderId)->pathText(), "Archive/2019");
    }

    Cleanup::Meta e2 = intoInbox, f2 = intoNew, none = meta("c");
    // Presence goes by Message-ID where there is one, so here the ids have to be those written in
    // the imported files.
    e2.messageID = "e@x";
    f2.messageID = "f@x";
    none.messageID.clear(); // asked by received time and subject: Gamma has a Message-ID
    EXPECT_EQ(gateway.presentIdentities({row(e2), row(f2), row(none)}),
              (QSet<QString>{"e@x", "f@x"}));
    EXPECT_TRUE(gateway.importMessages({}).isEmpty());
}

TEST_F(EngineGatewayTest, PresenceWithoutMessageIdByReceivedTimeAndSubject) {
    // An exported message without a Message-ID, imported back: the received time it had comes
    // with it, so it is found again by that and its subject.
    Cleanup::Meta m = meta("a");
    m.path = "Work/n.eml";
    m.messageID.clear();
    m.subject = "No id\there";
    m.received = "2019-05-04 03:02:01";
    const QString file = exported("n.eml", "Subject: No id\there\r\n\r\nbody\r\n");
    Cleanup::LedgerRow r = row(m);
    // Asked before the import as well, so that the later hit can come only from the imported
    // message.
    EXPECT_EQ(gateway.presentIdentities({r}), QSet<QString>());
    ASSERT_EQ(gateway.importMessages({{r, file}}).size(), 1);
    EXPECT_EQ(gateway.presentIdentities({r}), QSet<QString>{Cleanup::identity(m)});
    Cleanup::LedgerRow later = r;
    // One second later is a different message: the received time has to agree to the second.
    later.meta.received = "2019-05-04 03:02:02";
    EXPECT_EQ(gateway.presentIdentities({later}), QSet<QString>());
}

TEST(EngineGatewayText, OneLineAndLastComponent) {
    // Each control character becomes one space of its own, so the carriage return and line feed
    // give two.
    EXPECT_EQ(EngineGateway::oneLine("a\tb\r\nc"), "a b  c");
    EXPECT_EQ(EngineGateway::oneLine(QString("x") + QChar(0x2028) + "y"), "x y");
    // Slashes at the end are passed over, so "/a//b/" gives "b". A path of slashes alone has no
    // component and comes back unchanged, as does an empty one.
    const struct {
        const char* path;
        const char* last;
    } cases[] = {{"Inbox/Work", "Work"}, {"Inbox/Work/", "Work"}, {"Inbox", "Inbox"}, {"", ""},
                 {"///", "///"},         {"/a//b/", "b"}};
    for (const auto& c : cases)
        EXPECT_EQ(EngineGateway::lastComponent(c.path), c.last) << c.path;
}

} // namespace
