// The stand-in engine's export modes, run as the program runs them: a real child process over a
// real Maildir tree, writing a real staging folder that the program's readers take in.
#include "export/Exporter.h"
#include "foundation/NormHash.h"
#include "platform/MailClientFacts.h"
#include "standin/MessageHeaders.h"
#include "tests/standin/ExportFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <QRegularExpression>
#include <functional>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

using mailbox_fixture::kSpring;

// The boundary text occurs four times: once in the header, twice before a part and once in the
// closing delimiter. The tests on damage and on new boundaries depend on that count and on the
// closing "--outer-77--".
const QByteArray kMultipart = "From: a@example.org\r\nSubject: Two parts\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/mixed; boundary=\"outer-77\"\r\n\r\n"
                              "--outer-77\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
                              "--outer-77\r\nContent-Type: text/plain\r\n\r\nagain\r\n"
                              "--outer-77--\r\n";

// A names-file line as the program's rename step takes it: three fields, a folder inside the
// staging root ending with "/" and without "..", a digit key, a final ".eml" name without "/".
bool usableNamesLine(const QString& line) {
    // Split without limits, so a tab inside a name makes a fourth field and the line is rejected.
    const QStringList f = line.split(u'\t');
    if (f.size() != 3 || !f[0].startsWith(ExportFixture::root()) || !f[0].endsWith(u'/'))
        return false;
    // Compared as whole path components: "a/../b/" is rejected, while a folder called "a..b"
    // passes.
    if (f[0].split(u'/').contains(QStringLiteral(".."))) return false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(f[1]).hasMatch() && !f[2].isEmpty() && !f[2].contains(u'/') &&
           f[2].endsWith(QStringLiteral(".eml"));
}

// Four messages in three folders: two in Inbox, one flagged and unread in Projects, and one in
// Deleted Items, a folder no test lists. Inbox and Projects together therefore give the scope of 3
// that many answers below show.
class ExportModesTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", ".Projects", "3.M3.h:2,F", kSpring);
        fx::message("work", ".Deleted Items", "4.M4.h:2,S", kSpring);
        // Ids are looked up by mid() from here on; a test that adds messages and needs their ids
        // calls learnIds() again.
        learnIds();
    }
    // The mailbox is a temporary, closed when the statement ends, so its lock is not held when a
    // later line runs the engine.
    QString maildirFile(const QString& base) const {
        return Mailbox(fx::root()).filePath(mid(base));
    }
};

} // namespace

TEST_F(ExportModesTest, ByFolderStagesEveryMessageWithItsSideFiles) {
    listFolders({"work/Inbox", "work/Projects"});
    // After "OK" come the messages done, saves refused, partial downloads, the scope, an abort
    // code, paused, saves spent, blocked, the method, and whether the mail client closed. Later
    // tests make each of the zeros here non-zero in turn.
    EXPECT_EQ(runExport(), "OK\t3\t0\t0\t3\t0\t0\t0\t0\tsource\t0\n");

    const QString inbox = root() + "Lucru/Inbox/";
    const QString projects = root() + "Lucru/Projects/";
    EXPECT_EQ(Exporter::listEml(root()), (QStringList{"Lucru/Inbox/" + mid("1.M1.h") + ".eml",
                                                      "Lucru/Inbox/" + mid("2.M2.h") + ".eml",
                                                      "Lucru/Projects/" + mid("3.M3.h") + ".eml"}));
    // Staged files are named by message id and must equal the Maildir files byte for byte.
    for (const char* base : {"1.M1.h", "2.M2.h", "3.M3.h"}) {
        const QString dir = QString(base) == "3.M3.h" ? projects : inbox;
        EXPECT_EQ(readFile(dir + mid(base) + ".eml"), readFile(maildirFile(base))) << base;
    }
    EXPECT_TRUE(filesEnding(".part").isEmpty());

    const QStringList names = lines(".dovane-names.tsv");
    ASSERT_EQ(names.size(), 3);
    for (const QString& line : names)
        EXPECT_TRUE(usableNamesLine(line)) << line.toStdString();
    // The third field is the name the file is to get later: date, time and subject. The subject
    // "1.M1.h:2,S" loses its colon there, while the meta file keeps it.
    EXPECT_EQ(names[0], inbox + '\t' + mid("1.M1.h") + "\t2023-04-10 0900 1.M1.h2,S.eml");

    // An export by folder registers bare ids; an export by category adds "@" and the folder.
    EXPECT_EQ(lines(".dovane-exported-ids.txt"),
              (QStringList{mid("1.M1.h"), mid("2.M2.h"), mid("3.M3.h")}));

    const QStringList meta = lines(".dovane-meta.tsv");
    ASSERT_EQ(meta.size(), 3);
    // In order: staging folder, message id, account, folder id, folder name, read, flagged,
    // categories, date and subject.
    EXPECT_EQ(meta[0].split('\t'),
              (QStringList{inbox, mid("1.M1.h"), "Lucru", fid("work/Inbox"), "Inbox", "1", "0", "",
                           "2023-04-10 09:00:00", "1.M1.h:2,S"}));
    EXPECT_EQ(meta[1].split('\t')[5], "0"); // unread
    EXPECT_EQ(meta[2].split('\t').mid(2, 5),
              (QStringList{"Lucru", fid("work/Projects"), "Projects", "0", "1"})); // flagged

    // The progress file ends at the whole scope.
    EXPECT_EQ(readFile(Paths::progress()), "P\t3\t3\t\n");
}

TEST_F(ExportModesTest, AProgressFileLeftHalfWrittenByAStoppedEngineIsRemoved) {
    Paths::ensure();
    // The suffix belongs to another process, so the engine has to recognise such a leftover by the
    // start of its name.
    writeFile(Paths::progress() + ".tmp-4f2k", "P\t1");
    listFolders({"work/Inbox"});
    EXPECT_TRUE(runExport().startsWith("OK\t2\t"));
    EXPECT_FALSE(QFileInfo::exists(Paths::progress() + ".tmp-4f2k"));
    EXPECT_EQ(readFile(Paths::progress()), "P\t2\t2\t\n");
}

TEST_F(ExportModesTest, TheYearRangeLimitsTheScope) {
    listFolders({"work/Inbox", "work/Projects"});
    struct Case {
        const char* range;
        int inScope;
    };
    // Messages 1 and 3 are from 2023 and message 2 from 2024. Both ends are inclusive, so
    // "2023:2023" finds two, and a range that matches nothing still gives a full answer with zero
    // counts.
    for (const Case c :
         {Case{"2024:0", 1}, Case{"0:2023", 2}, Case{"2023:2023", 2}, Case{"2025:0", 0}}) {
        // Without this, files staged for the previous range would still be there and be counted by
        // listEml.
        QDir(root()).removeRecursively();
        const QStringList f = fields(runExport("export", c.range));
        ASSERT_EQ(f.size(), 11) << c.range;
        EXPECT_EQ(f[1].toInt(), c.inScope) << c.range;
        EXPECT_EQ(f[4].toInt(), c.inScope) << c.range;
        EXPECT_EQ(Exporter::listEml(root()).size(), c.inScope) << c.range;
    }
    EXPECT_EQ(runExport("export", "2023"), "ERR\tother\trange\n");
    EXPECT_EQ(runExport("export", "x:0"), "ERR\tother\trange\n");
}

TEST_F(ExportModesTest, ByCategoryWritesEachMessageOnceInItsOwnFolder) {
    {
        Mailbox box(fx::root());
        box.addCategory(mid("1.M1.h"), "Clients");
        box.addCategory(mid("1.M1.h"), "Tax 2023");
        box.addCategory(mid("3.M3.h"), "Clients");
        box.addCategory(mid("2.M2.h"), "Other");
        ASSERT_TRUE(box.save());
    }
    // The A line names the account and each C line one chosen category; a message needs only one
    // of them to be in scope.
    writeList({"A\tLucru", "C\tClients", "C\tTax 2023"});
    // Message 1 carries both labels chosen and is saved once; message 2 carries neither.
    EXPECT_EQ(runExport("export-cat"), "OK\t2\t0\t0\t2\t0\t0\t0\t0\tsource\t0\n");
    // By account and folder, as in the mail client and as an export by folder places them.
    const QString inbox = root() + "Lucru/Inbox/";
    const QString projects = root() + "Lucru/Projects/";
    // Here the registry holds id and folder together, the pair that a resumed run compares.
    EXPECT_EQ(lines(".dovane-exported-ids.txt"),
              (QStringList{mid("1.M1.h") + '@' + inbox, mid("3.M3.h") + '@' + projects}));
    EXPECT_EQ(readFile(inbox + mid("1.M1.h") + ".eml"), readFile(maildirFile("1.M1.h")));
    EXPECT_EQ(readFile(projects + mid("3.M3.h") + ".eml"), readFile(maildirFile("3.M3.h")));
    EXPECT_FALSE(QFileInfo::exists(root() + "Lucru/Clients"));
    const QStringList meta = lines(".dovane-meta.tsv");
    ASSERT_EQ(meta.size(), 2);
    // The message's own folder and both its categories, joined by the unit separator.
    EXPECT_EQ(meta[0].split('\t').mid(4, 4),
              (QStringList{"Inbox", "1", "0", QString("Clients") + QChar(0x1F) + "Tax 2023"}));

    // Resumed: every registered (message, folder) pair is skipped.
    EXPECT_EQ(runExport("export-cat"), "OK\t2\t0\t0\t2\t0\t0\t0\t0\tsource\t0\n");
    // Still two lines each: the resumed run reports 2 done because registered messages count, but
    // it writes nothing new.
    EXPECT_EQ(lines(".dovane-exported-ids.txt").size(), 2);
    EXPECT_EQ(lines(".dovane-names.tsv").size(), 2);
}

TEST_F(ExportModesTest, AResumedRunSkipsRegisteredMessagesAndKeepsTheRegistryForm) {
    listFolders({"work/Inbox"});
    // An earlier run registered message 1 in the folder form: new lines take that form too.
    const QString inbox = root() + "Lucru/Inbox/";
    writeFile(root() + ".dovane-exported-ids.txt", (mid("1.M1.h") + '@' + inbox + '\n').toUtf8());
    // The text differs from the real message on purpose, so saving message 1 again would be
    // noticed.
    writeFile(inbox + mid("1.M1.h") + ".eml", "kept as it was");
    EXPECT_EQ(runExport(), "OK\t2\t0\t0\t2\t0\t0\t0\t0\tsource\t0\n");
    EXPECT_EQ(readFile(inbox + mid("1.M1.h") + ".eml"), "kept as it was");
    EXPECT_EQ(lines(".dovane-exported-ids.txt"),
              (QStringList{mid("1.M1.h") + '@' + inbox, mid("2.M2.h") + '@' + inbox}));
    // Only message 2 was saved in this run, so only it gets a names line.
    EXPECT_EQ(lines(".dovane-names.tsv").size(), 1);
}

TEST_F(ExportModesTest, AKilledExportResumesWithEveryMessageOnceAndUnchanged) {
    // Killed while writing the 11th message, the registry line of the 10th not yet ended.
    EXPECT_EQ(crashedExport(30, kSpring), "");
    EXPECT_EQ(Exporter::listEml(root()).size(), 10);
    // The message being written at the kill exists only under its ".eml.part" name, so it is not
    // among the ten that listEml finds.
    EXPECT_EQ(filesEnding(".eml.part").size(), 1);
    const QByteArray registry = readFile(root() + ".dovane-exported-ids.txt");
    EXPECT_FALSE(registry.endsWith('\n'));
    // Nine ended lines and one without its line break make ten entries, matching the ten whole
    // files.
    EXPECT_EQ(registry.count('\n'), 9);
    // The cut line names a message whose file is whole: a reconciliation adopts it again.
    const QString cut = QString::fromUtf8(registry.mid(registry.lastIndexOf('\n') + 1));
    EXPECT_EQ(readFile(root() + "Lucru/Big/" + cut + ".eml"),
              readFile(Mailbox(fx::root()).filePath(cut)));

    // With the fault file still in place the resumed run would be under the same fault again. The
    // run below must then reach 32: the 30 messages of Big and the two of Inbox.
    QFile::remove(fx::root() + "/standin-faults.tsv");
    EXPECT_EQ(runExport(), "OK\t32\t0\t0\t32\t0\t0\t0\t0\tsource\t0\n");

    const Mailbox box(fx::root());
    QStringList expected;
    for (const QString& folder : {QString("Inbox"), QString("Big")})
        for (const QString& id : box.messagesIn(fid("work/" + folder))) {
            const QString rel = "Lucru/" + folder + '/' + id + ".eml";
            expected.append(rel);
            EXPECT_EQ(readFile(root() + rel), readFile(box.filePath(id))) << rel.toStdString();
        }
    // The list was built folder by folder in the mailbox's order; sorting by path brings it into
    // the order listEml returns.
    expected.sort();
    EXPECT_EQ(Exporter::listEml(root()), expected);
    EXPECT_TRUE(filesEnding(".part").isEmpty());
    const QStringList registered = lines(".dovane-exported-ids.txt");
    EXPECT_EQ(registered.size(), 32);
    // Equal sizes for the list and the set mean no id was registered twice.
    EXPECT_EQ(QSet<QString>(registered.begin(), registered.end()).size(), 32);
    // The cut line must be ended before anything is appended, or the next id would run into it and
    // both entries would be lost.
    EXPECT_TRUE(readFile(root() + ".dovane-exported-ids.txt").endsWith('\n'));
}

TEST_F(ExportModesTest, ASecondSaveUnderTheFinalNameHoldsTheSameMessage) {
    listFolders({"work/Inbox"});
    faults("export\tsave-twice\t2\n");
    EXPECT_EQ(runExport(), "OK\t2\t0\t0\t2\t0\t0\t0\t0\tsource\t0\n");
    const QString inbox = root() + "Lucru/Inbox/";
    // The second message's names line tells under which final name the extra copy was saved.
    const QString finalName = lines(".dovane-names.tsv")[1].split('\t')[2];
    EXPECT_EQ(readFile(inbox + finalName), readFile(inbox + mid("2.M2.h") + ".eml"));
    // Three files for two messages: the second copy is a file of its own, yet the answer above
    // still counts 2.
    EXPECT_EQ(Exporter::listEml(root()).size(), 3);
}

TEST_F(ExportModesTest, DamagedSavesAreRegisteredLikeGoodOnes) {
    QByteArray base64 = "From: a@example.org\r\nSubject: Coded\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                        "aGVsbG8gd29ybGQ=\r\n";
    // Written straight into the Maildir folder because these two need exact bytes: a closing
    // boundary to lose and a base64 body to spoil.
    const QString inboxCur = fx::folder("work", "") + "/cur/";
    writeFile(inboxCur + "5.M5.h:2,S", kMultipart);
    writeFile(inboxCur + "6.M6.h:2,S", base64);
    learnIds();
    listFolders({"work/Inbox"}); // messages 1, 2, 5 and 6 in id order
    struct Case {
        const char* kind;
        // Counts saves from 1 in id order, so 3 is the multipart message and 4 the base64 one.
        // Each kind of damage has to hit a message that can show it.
        int nth;
        std::function<bool(const QByteArray&)> shows;
    };
    const Case cases[] = {
        {"empty", 1, [](const QByteArray& b) { return b.isEmpty(); }},
        {"no-header-end", 2,
         [](const QByteArray& b) { return !b.contains("\r\n\r\n") && b.startsWith("From:"); }},
        {"nul-tail", 2, [](const QByteArray& b) { return b.endsWith(QByteArray(16, '\0')); }},
        {"multipart-open", 3,
         [](const QByteArray& b) {
             // The closing delimiter begins with the same text as the opening ones, so both checks
             // are needed: the parts are still there and only the end is missing.
             return b.contains("--outer-77") && !b.contains("--outer-77--");
         }},
        {"base64-tail", 4,
         [](const QByteArray& b) { return b.startsWith("From:") && b.right(40).contains(' '); }},
    };
    for (const Case& c : cases) {
        // A registry left by the previous case would make the engine skip all four messages, and
        // no damage would be done.
        QDir(root()).removeRecursively();
        faults(QByteArray("export\tdamage-") + c.kind + '\t' + QByteArray::number(c.nth) + '\n');
        EXPECT_EQ(runExport(), "OK\t4\t0\t0\t4\t0\t0\t0\t0\tsource\t0\n") << c.kind;
        const QStringList registered = lines(".dovane-exported-ids.txt");
        // The registry is in save order, so the nth save is entry n - 1. If the registry is too
        // short, value() gives an empty id and the checks fail without a crash.
        const QString id = registered.value(c.nth - 1);
        EXPECT_TRUE(c.shows(readFile(root() + "Lucru/Inbox/" + id + ".eml"))) << c.kind;
        // The program's message check names the damage; the untouched saves pass it.
        for (const QString& saved : registered) {
            const Exporter::Inspection seen =
                Exporter::inspectDetail(root() + "Lucru/Inbox/" + saved + ".eml");
            // Exactly one file may be reported, with the fault's own name as the reason; the other
            // three must come back with an empty reason.
            EXPECT_EQ(seen.reason, saved == id ? QString(c.kind) : QString()) << c.kind;
            EXPECT_EQ(seen.valid, saved != id) << c.kind;
        }
    }
}

TEST_F(ExportModesTest, TheSaveMethodMakesNewBoundariesOnEverySave) {
    writeFile(fx::folder("work", ".Parts") + "/cur/5.M5.h:2,S", kMultipart);
    learnIds();
    listFolders({"work/Parts"});
    faults("export\tsave-twice\t1\n");
    qputenv("DOVANE_EXPORT", "save");
    // One message done but two saves spent: with the save method the repeated save is counted too,
    // while the source method counts none.
    EXPECT_EQ(runExport(), "OK\t1\t0\t0\t1\t0\t0\t2\t0\tsave\t0\n");
    const QString dir = root() + "Lucru/Parts/";
    const QString first = dir + mid("5.M5.h") + ".eml";
    const QString second = dir + lines(".dovane-names.tsv")[0].split('\t')[2];
    const QByteArray a = readFile(first);
    const QByteArray b = readFile(second);
    static const QRegularExpression token("B_[0-9]+_1");
    EXPECT_FALSE(a.contains("outer-77"));
    // All four occurrences of the old boundary were replaced, in the header as well as in the
    // body.
    EXPECT_EQ(QString::fromLatin1(a).count(token), 4);
    EXPECT_NE(a, b);
    // The files differ in bytes, but the normalised hash leaves the boundary out, so both count as
    // the same message.
    EXPECT_EQ(Reconcile::normHash(first), Reconcile::normHash(second));
    // Two missing hashes would also compare equal, so one of them has to be shown to exist.
    ASSERT_TRUE(Reconcile::normHash(first).has_value());
}

TEST_F(ExportModesTest, TheSavesBudgetPausesTheRun) {
    listFolders({"work/Inbox", "work/Projects"});
    qputenv("DOVANE_EXPORT", "save");
    // The last argument is the budget. Two saves use it up, so the run stops paused with 2 of 3
    // done. The second run reports 3 done but only 1 save, as the saves field covers a single run.
    EXPECT_EQ(runExport("export", "0:0", "2"), "OK\t2\t0\t0\t3\t0\t1\t2\t0\tsave\t0\n");
    // The next launch's budget lets the rest through; the saved ones are not saved again.
    EXPECT_EQ(runExport("export", "0:0", "1000"), "OK\t3\t0\t0\t3\t0\t0\t1\t0\tsave\t0\n");
    EXPECT_EQ(lines(".dovane-exported-ids.txt").size(), 3);
    // The source method does not spend saves.
    qunsetenv("DOVANE_EXPORT");
    QDir(root()).removeRecursively();
    // A budget of 1 does not stop three messages, and the saves field stays at 0.
    EXPECT_EQ(runExport("export", "0:0", "1"), "OK\t3\t0\t0\t3\t0\t0\t0\t0\tsource\t0\n");
}

TEST_F(ExportModesTest, RefusedSavesBlockOrAbortTheRun) {
    for (int i = 0; i < 6; ++i)
        fx::message("work", "", QString("r%1.M.h:2,S").arg(i), kSpring);
    learnIds();
    listFolders({"work/Inbox"}); // 8 messages
    qputenv("DOVANE_EXPORT", "save");
    faults("export\trefuse-saves-after\t2\n");
    // Two saves succeed, the next three are refused, and the run stops blocked and paused. The
    // remaining 3 of the 8 are not tried.
    EXPECT_EQ(runExport(), "OK\t2\t3\t0\t8\t0\t1\t2\t1\tsave\t0\n");
    QDir(root()).removeRecursively();
    faults("export\trefuse-saves-after\t2\nexport\tabort-code\t-1712\n");
    // The same three refusals, now with an error code: the run reports the code as an abort and
    // sets neither the paused nor the blocked field.
    EXPECT_EQ(runExport(), "OK\t2\t3\t0\t8\t-1712\t0\t2\t0\tsave\t0\n");
}

TEST_F(ExportModesTest, ScopeAndPartialDownloadFaultsShowInTheCounts) {
    listFolders({"work/Inbox", "work/Projects"});
    faults("export\tscope-extra\t5\nexport\tpartial-downloads\t1\n");
    // The scope is the 3 real messages plus the 5 extra ones, 8 in all, although only 2 are done
    // and 1 is a partial download.
    EXPECT_EQ(runExport(), "OK\t2\t0\t1\t8\t0\t0\t0\t0\tsource\t0\n");
    // The partial download is neither staged nor registered.
    EXPECT_EQ(Exporter::listEml(root()).size(), 2);
    EXPECT_FALSE(lines(".dovane-exported-ids.txt").contains(mid("1.M1.h")));
}

TEST_F(ExportModesTest, TheMailClientClosingPausesTheRun) {
    listFolders({"work/Inbox", "work/Projects"});
    faults("export\tclient-quits-after\t1\n");
    // One message is done before the client closes; the run then reports a pause, and the last
    // field gives the closing as its cause.
    EXPECT_EQ(runExport(), "OK\t1\t0\t0\t3\t0\t1\t0\t0\tsource\t1\n");
    EXPECT_FALSE(platform::MailClientFacts::read(fx::root()).running);
    // Refused outright while it stays closed.
    EXPECT_EQ(runExport(), "ERR\tnot-running\n");
}

TEST_F(ExportModesTest, BadArgumentsAreRefused) {
    listFolders({"work/Inbox"});
    // The budget is left out, so the argument count is wrong and the answer carries no detail.
    EXPECT_EQ(Engine::runSync({"export", Paths::progress(), root(), "0:0", Paths::spec()}),
              "ERR\tother\n");
    EXPECT_EQ(
        Engine::runSync({"export", Paths::progress(), "relative/", "0:0", Paths::spec(), "5"}),
        "ERR\tother\tstaging\n");
    // The staging folder is written into tab-separated side files, where a tab in its path would
    // shift the fields.
    EXPECT_EQ(
        Engine::runSync({"export", Paths::progress(), root() + "a\tb/", "0:0", Paths::spec(), "5"}),
        "ERR\tother\tstaging\n");
    QFile::remove(Paths::spec());
    EXPECT_EQ(runExport(), "ERR\tother\texport.tsv\n");
    // Holds for the last refusal too, which had a valid staging folder: the list is read before
    // anything is created.
    EXPECT_FALSE(QFile::exists(root()));
}

TEST_F(ExportModesTest, IdsHandedOutByAnExportStayForItsResume) {
    listFolders({"work/Inbox"});
    // A mailbox whose messages have no ids yet: the export hands them out.
    QFile::remove(fx::root() + "/ids.tsv");
    QFile::remove(fx::root() + "/messages.tsv");
    EXPECT_EQ(runExport(), "OK\t2\t0\t0\t2\t0\t0\t0\t0\tsource\t0\n");
    // A message that sorts first arrives before the resume; it must not take an earlier id.
    fx::message("work", "", "0.M0.h:2,S", kSpring);
    // If ids were handed out afresh, the new first message could take the id of one already
    // registered. It would then be skipped, and a staged file would stand under another message's
    // id.
    EXPECT_EQ(runExport(), "OK\t3\t0\t0\t3\t0\t0\t0\t0\tsource\t0\n");
    const Mailbox box(fx::root());
    const QStringList staged = Exporter::listEml(root());
    ASSERT_EQ(staged.size(), 3);
    for (const QString& rel : staged) {
        // Takes the last path component and drops the four characters of ".eml", leaving the id.
        const QString id = rel.section('/', -1).chopped(4);
        EXPECT_EQ(readFile(root() + rel), readFile(box.filePath(id))) << rel.toStdString();
    }
}

TEST_F(ExportModesTest, TheSubjectIsFoundWhereverTheHeaderBlockEnds) {
    // Each filler line is 10 + 990 + 2 = 1002 bytes. Eight of them, the line of 150 and the
    // "Subject: Folded" line come to 8185 bytes, so the fold's 60 spaces fill offsets 8185 to
    // 8244. Changing any length moves the fold away from the end of the first read.
    const QByteArray filler = "X-Filler: " + QByteArray(990, 'x') + "\r\n";
    struct Case {
        const char* base;
        QByteArray bytes;
        const char* subject;
    };
    const Case cases[] = {
        // Far past the first read, after 30 KiB of other fields.
        {"7.M7.h", filler.repeated(30) + "Subject: Deep\r\n\r\nbody\r\n", "Deep"},
        // Folded across the first read's end.
        {"8.M8.h",
         filler.repeated(8) + QByteArray(150, 'y') + "\r\nSubject: Folded\r\n" +
             QByteArray(60, ' ') + "on\r\n\r\nbody\r\n",
         "Folded on"},
        // No empty line at all: the whole file is its header block.
        {"9.M9.h", "From: a@example.org\nSubject: Only fields\n", "Only fields"},
        // An empty header block: the body's "Subject:" is not the message's.
        {"10.M10.h", "\r\nSubject: body text\r\n", ""},
    };
    for (const Case& c : cases) {
        const QString path = fx::folder("work", ".Heads") + "/cur/" + c.base + ":2,S";
        writeFile(path, c.bytes);
        // As the identity questions read it, up to the end of its header block.
        EXPECT_EQ(MessageHeaders::read(path).subject, c.subject) << c.base;
    }
    learnIds();
    listFolders({"work/Heads"});
    EXPECT_EQ(runExport(), "OK\t4\t0\t0\t4\t0\t0\t0\t0\tsource\t0\n");
    QHash<QString, QString> subjects;
    // Field 1 is the message id and the last field the subject; an empty subject leaves the line
    // ending with a tab, which still gives an empty last field.
    for (const QString& line : lines(".dovane-meta.tsv"))
        subjects.insert(line.section(u'\t', 1, 1), line.section(u'\t', -1));
    for (const Case& c : cases) {
        EXPECT_EQ(subjects.value(mid(c.base)), c.subject) << c.base;
        // Finding the subject must not alter the copy: even the message with bare line feeds keeps
        // its bytes.
        EXPECT_EQ(readFile(root() + "Lucru/Heads/" + mid(c.base) + ".eml"), c.bytes) << c.base;
    }
}
