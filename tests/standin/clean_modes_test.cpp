// The stand-in's clean-* modes: the exact rows and words they write for each kind of request.
#include "platform/MailClientFacts.h"
#include "standin/Mailbox.h"
#include "standin/Modes.h"
#include "standin/quick/IdIndex.h"
#include "standin/quick/QuickFiles.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <sys/stat.h>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class CleanModesTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("work", "Work", "imap");
        fx::message("work", "", "read.M1:2,S", fx::kReceived);
        fx::message("work", "", "unread.M2:2,", fx::kReceived);
        fx::message("work", "", "flagged.M3:2,FS", fx::kReceived);
        fx::message("work", ".Deleted Items", "trashed.M4:2,S", fx::kReceived);
        Mailbox box(fx::root());
        ASSERT_TRUE(box.save());
        for (const Mailbox::Folder& f : box.folders()) {
            folders_[f.pathText()] = f.id;
            for (const QString& id : box.messagesIn(f.id))
                ids_[box.message(id)->base.section('.', 0, 0)] = id;
        }
    }

    // Runs `mode` on the request rows; the answer, and out.tsv's lines.
    QStringList run(const QString& mode, const QStringList& rows, const QStringList& extra = {},
                    QString* answer = nullptr) {
        const QString spec = baseDir() + "/x/spec.tsv", out = baseDir() + "/x/out.tsv";
        QFile::remove(out);
        writeFile(spec, (rows.join('\n') + '\n').toUtf8());
        const QString said = Modes::run(mode, QStringList{spec, out} + extra);
        if (answer) *answer = said;
        return QString::fromUtf8(readFile(out)).split('\n', Qt::SkipEmptyParts);
    }
    QString id(const char* name) const { return ids_.value(name); }

    QHash<QString, QString> ids_, folders_;
};

TEST_F(CleanModesTest, CheckWords) {
    const QString when = "2024-06-01 08:30:00";
    const struct {
        QString row;
        QString word;
    } cases[] = {
        {id("read") + "\t\t\t", "ok"},
        {"999999\t\t\t", "missing"},
        {id("trashed") + "\t\t\t", "missing"},
        {"12a\t\t\t", "unknown"},
        {id("read") + "\t\tread.M1:2,S\t", "ok"},
        {id("read") + "\t\tother subject\t", "changed"},
        {id("read") + "\t\t\t2024-06-01 08:31:00", "changed"},
        {id("unread") + "\t\t\t" + when + "\t1\t1\t" + folders_["Inbox"] + "\tInbox", "unread"},
        {id("unread") + "\t\t\t" + when + "\t0\t1\t" + folders_["Inbox"] + "\tInbox", "ok"},
        {id("flagged") + "\t\t\t" + when + "\t1\t1\t" + folders_["Inbox"] + "\tInbox", "flagged"},
        {id("flagged") + "\t\t\t" + when + "\t1\t0\t" + folders_["Inbox"] + "\tInbox", "ok"},
        {id("read") + "\t\t\t" + when + "\t1\t1\t" + folders_["Sent Items"] + "\tSent Items",
         "changed"},
        {id("read") + "\t\t\t" + when + "\t1\t1\t424242\tInbox", "ok"}, // the folder by its name
    };
    for (const auto& c : cases) {
        QString answer;
        const QStringList lines = run("clean-check", {c.row}, {}, &answer);
        EXPECT_EQ(answer, "OK");
        EXPECT_EQ(lines, QStringList{c.row.section('\t', 0, 0) + '\t' + c.word})
            << c.row.toStdString();
    }
}

TEST_F(CleanModesTest, RemovalWords) {
    EXPECT_EQ(run("clean-delete", {id("read"), "999999"}, {"trash"}),
              (QStringList{id("read") + "\tdeleted", "999999\tmissing"}));
    EXPECT_EQ(run("clean-purge",
                  {id("read") + "\t\t\t", id("unread") + "\t\t\t", id("trashed") + "\t\tnot it\t"}),
              (QStringList{id("read") + "\tpurged", id("unread") + "\tnot-deleted",
                           id("trashed") + "\tchanged"}));
    EXPECT_EQ(run("clean-delete", {id("unread")}, {"purge"}),
              QStringList{id("unread") + "\tpurged"});
    QString answer;
    run("clean-delete", {id("flagged")}, {"shred"}, &answer);
    EXPECT_EQ(answer, "ERR\tother\tmode");
    EXPECT_EQ(
        run("clean-moveback", {id("flagged") + "\t\t\t\t" + folders_["Inbox"] + "\tInbox\tWork",
                               id("trashed") + "\t\t\t\t\tGone\tNo such account"}),
        (QStringList{id("flagged") + "\tgone", id("trashed") + "\tno-account"}));
}

TEST_F(CleanModesTest, RestoreRefusesWhatIsNotARegularEmlFile) {
    const QString eml = baseDir() + "/export/m.eml";
    writeFile(eml, "Subject: restored\r\n\r\nbody\r\n");
    QDir().mkpath(baseDir() + "/export/dir.eml");
    QFile::link(eml, baseDir() + "/export/link.eml");
    writeFile(baseDir() + "/export/note.txt", "x");
    const auto row = [&](const QString& path, const QString& folder, const QString& account) {
        return path + "\t424242\t" + folder + "\t" + account + "\t1\t0\t";
    };
    const QStringList lines = run(
        "clean-restore", {row(baseDir() + "/export/dir.eml", "Inbox", "Work"),
                          row(baseDir() + "/export/link.eml", "Inbox", "Work"),
                          row(baseDir() + "/export/note.txt", "Inbox", "Work"),
                          row("export/m.eml", "Inbox", "Work"), row(eml, "Inbox", "Old account"),
                          row(eml, "A.B", "Work"), row(eml, "Old/Projects", "Work")});
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines[i].endsWith("\tERR\tbad-file")) << lines[i].toStdString();
    EXPECT_EQ(lines[4], eml + "\tERR\t9004");
    EXPECT_EQ(lines[5], eml + "\tERR\tbad-folder");
    EXPECT_TRUE(lines[6].startsWith(eml + '\t'));
    EXPECT_TRUE(lines[6].endsWith("\tnew-folder"));
    EXPECT_TRUE(QDir(fx::root() + "/work/.Old.Projects/cur").exists());
    EXPECT_FALSE(QDir(fx::root() + "/work/.A.B").exists());
}

TEST_F(CleanModesTest, PresenceByMessageIdOrByReceivedTimeAndSubject) {
    writeFile(fx::root() + "/work/cur/withid.M5:2,S",
              "Message-ID: <m5@x>\r\nSubject: read.M1:2,S\r\n\r\nbody\r\n");
    QFile withId(fx::root() + "/work/cur/withid.M5:2,S");
    withId.open(QIODevice::ReadWrite);
    withId.setFileTime(fx::kReceived, QFileDevice::FileModificationTime);
    withId.close();
    const QString inbox = folders_["Inbox"] + "\tInbox\tWork\t";
    const QString when = "2024-06-01 08:30:00";
    const struct {
        QString row;
        QString answer;
    } cases[] = {
        {inbox + "<m5@x>\tanything\t", "<m5@x>\t1"},
        {inbox + "m5@x\t\t", "m5@x\t1"},
        {inbox + "<m6@x>\t\t", "<m6@x>\t0"},
        // Without a Message-ID: a message without one, of that received time and subject.
        {inbox + "\tread.M1:2,S\t" + when, "fp:" + when + "|read.M1:2,S\t1"},
        {inbox + "\tread.M1:2,S\t2024-06-01 08:31:00", "fp:2024-06-01 08:31:00|read.M1:2,S\t0"},
        {inbox + "\tother\t" + when, "fp:" + when + "|other\t0"},
        {inbox + "\tunread.M2:2,\t" + when, "fp:" + when + "|unread.M2:2,\t1"},
        {folders_["Sent Items"] + "\tSent Items\tWork\t\tread.M1:2,S\t" + when,
         "fp:" + when + "|read.M1:2,S\t0"},
        {inbox + "\tread.M1:2,S\t", "fp:|read.M1:2,S\t0"}, // nothing to know it by
    };
    for (const auto& c : cases)
        EXPECT_EQ(run("clean-ident", {c.row}), QStringList{c.answer}) << c.row.toStdString();
    // "withid" has the received time and subject of "read", but a message with a Message-ID is
    // known by it alone: without "read" nothing answers.
    QFile::remove(fx::root() + "/work/cur/read.M1:2,S");
    EXPECT_EQ(run("clean-ident", {inbox + "\tread.M1:2,S\t" + when}),
              QStringList{"fp:" + when + "|read.M1:2,S\t0"});
}

// The asked folders' messages alone are opened, through the tables and the journal laid over
// them; a folder holding a file no table names is answered as a whole opening answers it.
TEST_F(CleanModesTest, PresenceFollowsTheJournalAndFilesPutThereByHand) {
    const auto file = [](const QString& folder, const QString& name, const QByteArray& id) {
        writeFile(fx::folder("work", folder) + "/cur/" + name,
                  "Message-ID: " + id + "\r\nSubject: " + name.toUtf8() + "\r\n\r\nbody\r\n");
    };
    file("", "a.M6:2,S", "<a@x>");
    file(".Projects", "b.M7:2,S", "<b@x>");
    const auto ids = fx::messageIds();
    const auto folders = fx::folderIds();
    const QString eml = baseDir() + "/export/c.eml";
    writeFile(eml, "Message-ID: <c@x>\r\nSubject: c\r\n\r\nbody\r\n");
    // Through the journal: one moved to Deleted Items, one imported.
    ASSERT_EQ(run("clean-delete", {ids["a"]}, {"trash"}), QStringList{ids["a"] + "\tdeleted"});
    ASSERT_EQ(
        run("clean-restore", {eml + "\t" + folders["work/Projects"] + "\tProjects\tWork\t1\t0\t\t"})
            .size(),
        1);
    ASSERT_TRUE(QFile::exists(fx::root() + "/changes.tsv"));
    const auto row = [&](const QString& folder, const QString& messageID) {
        return folders["work/" + folder] + "\t" + folder + "\tWork\t" + messageID + "\t\t";
    };
    const struct {
        QString row;
        QString answer;
    } cases[] = {
        {row("Inbox", "<a@x>"), "<a@x>\t0"},
        {row("Deleted Items", "<a@x>"), "<a@x>\t1"},
        {row("Projects", "<b@x>"), "<b@x>\t1"},
        {row("Projects", "<c@x>"), "<c@x>\t1"},
        {"424242\tProjects\tWork\t<c@x>\t\t", "<c@x>\t1"}, // the folder by its path
        {row("Inbox", "<c@x>"), "<c@x>\t0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run("clean-ident", {c.row}), QStringList{c.answer}) << c.row.toStdString();
    file(".Projects", "d.M8:2,S", "<d@x>"); // no table names it yet
    EXPECT_EQ(run("clean-ident", {row("Projects", "<d@x>"), row("Projects", "<b@x>")}),
              (QStringList{"<d@x>\t1", "<b@x>\t1"}));
}

// A message file of the Projects folder with a Message-ID, delivered long ago.
void deliverWithId(const QString& name, const QByteArray& messageID) {
    const QString path = fx::folder("work", ".Projects") + "/cur/" + name;
    writeFile(path, "Message-ID: <" + messageID + ">\r\nSubject: x\r\n\r\nbody\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(fx::kReceived, QFileDevice::FileModificationTime));
}

// What the engine keeps of a folder's Message-IDs between runs answers only for the messages
// the folder holds: one moved out is no longer there.
TEST_F(CleanModesTest, KeptIdentitiesAnswerOnlyForWhatTheFolderHolds) {
    deliverWithId("b.M9:2,S", "b@x");
    deliverWithId("c.M9:2,S", "c@x");
    Mailbox(fx::root()).save();
    const auto ids = fx::messageIds();
    const QString kept = fx::root() + "/identities/" + fx::folderIds()["work/Projects"] + ".tsv";
    const auto ask = [&](const QString& folder, const QStringList& messageIDs) {
        QStringList rows;
        for (const QString& m : messageIDs)
            rows << fx::folderIds()["work/" + folder] + "\t" + folder + "\tWork\t" + m + "\t\t";
        return run("clean-ident", rows);
    };
    ASSERT_EQ(ask("Projects", {"<b@x>", "<c@x>"}), (QStringList{"<b@x>\t1", "<c@x>\t1"}));
    ASSERT_TRUE(QFile::exists(kept));

    ASSERT_EQ(run("clean-delete", {ids["b"]}, {"trash"}), QStringList{ids["b"] + "\tdeleted"});
    EXPECT_EQ(ask("Projects", {"<b@x>", "<c@x>"}), (QStringList{"<b@x>\t0", "<c@x>\t1"}));
    EXPECT_EQ(ask("Deleted Items", {"<b@x>"}), QStringList{"<b@x>\t1"});
}

// Whatever the kept Message-IDs say, each answer is the one the folder's files alone give: a row
// that gives its file another message's Message-ID, a file named twice, a file rewritten in
// place, a cut or malformed row, a kept file larger than the folder's rows, or none at all.
TEST_F(CleanModesTest, KeptIdentitiesNeverAnswerOtherThanTheFiles) {
    const auto place = [] {
        deliverWithId("b.M9:2,S", "b@x");
        deliverWithId("c.M9:2,S", "c@x");
        deliverWithId("e.M9:2,S", "e@x"); // never asked about
    };
    place();
    Mailbox(fx::root()).save();
    const QString projects = fx::folderIds()["work/Projects"];
    const QString kept = fx::root() + "/identities/" + projects + ".tsv";
    const auto ask = [&] {
        QStringList rows;
        for (const char* m : {"<b@x>", "<c@x>", "<d@x>", "<ghost@x>"})
            rows << projects + "\tProjects\tWork\t" + m + "\t\t";
        return run("clean-ident", rows);
    };
    ASSERT_EQ(ask(), (QStringList{"<b@x>\t1", "<c@x>\t1", "<d@x>\t0", "<ghost@x>\t0"}));
    const QByteArray good = readFile(kept);
    const auto rowOf = [&](const QByteArray& base) {
        for (const QByteArray& line : good.split('\n'))
            if (line.startsWith(base + '\t')) return line + '\n';
        return QByteArray();
    };
    ASSERT_TRUE(rowOf("b.M9").contains("b@x") && rowOf("e.M9").contains("e@x")) << good.data();
    const auto replaced = [&](const QByteArray& text, const char* from, const char* to) {
        return QByteArray(text).replace(from, to);
    };
    // A row as the engine keeps it, for the file as it is now.
    const auto rowNow = [](const char* name, const char* messageID) {
        struct stat st {};
        const QString path = fx::folder("work", ".Projects") + "/cur/" + name + ":2,S";
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        return QByteArray(name) + '\t' + messageID + '\t' + QByteArray::number(qint64(st.st_size)) +
               '\t' +
               QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) +
               '\t' + QByteArray::number(quint64(st.st_ino)) + '\n';
    };
    QByteArray large = good;
    while (large.size() < 256 * 1024)
        large += "z" + QByteArray::number(large.size()) + ".M9\tz@x\t1\t1\t1\n";

    const struct {
        const char* name;
        std::function<void()> keep; // puts the kept file in place
        QDateTime rewritten;        // when e's file came to hold d's message, in place
    } cases[] = {
        {"as the engine kept it", [&] { writeFile(kept, good); }},
        {"a row giving its file a purged message's Message-ID",
         [&] { writeFile(kept, replaced(good, "b@x", "ghost@x")); }},
        {"a row giving its file a missing message's Message-ID, and its own to none",
         [&] { writeFile(kept, replaced(good, "c@x", "d@x")); }},
        {"a file named twice, the later row giving it another Message-ID",
         [&] { writeFile(kept, good + replaced(rowOf("b.M9"), "b@x", "other@x")); }},
        {"a file rewritten in place since", [&] { writeFile(kept, good); },
         fx::kReceived.addSecs(60)},
        // Its time not yet past, it may change again without its stamp telling.
        {"a row of a file changed just now, with the file's stamp and another Message-ID",
         [&] { writeFile(kept, rowOf("b.M9") + rowOf("c.M9") + rowNow("e.M9", "e@x")); },
         QDateTime::currentDateTime().addDays(1)},
        {"a cut row", [&] { writeFile(kept, good.chopped(2)); }},
        {"a malformed row", [&] { writeFile(kept, good + "d.M9\td@x\n"); }},
        {"not a table", [&] { writeFile(kept, QByteArray(4096, '\0')); }},
        {"larger than the folder's rows take", [&] { writeFile(kept, large); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(kept).constData(), 0600), 0); }},
        {"a link to an endless file", [&] { ASSERT_TRUE(QFile::link("/dev/zero", kept)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place();
        if (c.rewritten.isValid()) {
            // The same file, the same size: only its time tells.
            const QString path = fx::folder("work", ".Projects") + "/cur/e.M9:2,S";
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("Message-ID: <d@x>\r\nSubject: x\r\n\r\nbody\r\n");
            ASSERT_TRUE(file.flush());
            ASSERT_TRUE(file.setFileTime(c.rewritten, QFileDevice::FileModificationTime));
        }
        QFile::remove(kept);
        const QStringList fromTheFiles = ask();
        QFile::remove(kept);
        c.keep();
        EXPECT_EQ(ask(), fromTheFiles);
        EXPECT_EQ(ask(), fromTheFiles); // and again, with what the first run kept
        QFile::remove(kept);
    }
}

// An import adds to the journal and leaves both tables (and so the id index made from them) as
// they are; a whole opening finds the message with its categories.
TEST_F(CleanModesTest, AnImportLeavesTheTablesAsTheyAre) {
    const QString eml = baseDir() + "/export/m.eml";
    writeFile(eml, "Subject: restored\r\n\r\nbody\r\n");
    const auto stamps = [] {
        return QList{
            IdIndex::stampOf(QFile::encodeName(fx::root() + "/ids.tsv").toStdString()),
            IdIndex::stampOf(QFile::encodeName(fx::root() + "/messages.tsv").toStdString())};
    };
    const auto before = stamps();
    const QStringList lines = run(
        "clean-restore", {eml + "\t" + folders_["Inbox"] + "\tInbox\tWork\t0\t1\tClient\x1fLot\t"});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(stamps(), before);
    const Mailbox box(fx::root());
    const Mailbox::Message* m = box.message(lines[0].section('\t', 1, 1));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->facts.categories, (QStringList{"Client", "Lot"}));
    EXPECT_EQ(m->facts.flagStatus, 1);
    EXPECT_FALSE(m->read());
}

// An import whose changes the mailbox could not save hands back no id, so the program never takes
// one the tables do not hold: it asks again which messages are back, and finds it there.
TEST_F(CleanModesTest, AnImportTheMailboxCouldNotSaveIsAnsweredFailed) {
    const QString eml = baseDir() + "/export/m.eml";
    writeFile(eml, "Message-ID: <m@x>\r\nSubject: restored\r\n\r\nbody\r\n");
    const QString facts = fx::root() + "/messages.tsv";
    ASSERT_TRUE(QFile::remove(facts));
    ASSERT_TRUE(QDir().mkpath(facts)); // no table can be written there
    // Into a folder made again: the whole mailbox is opened, and saved whole.
    EXPECT_EQ(run("clean-restore", {eml + "\t424242\tArchive\tWork\t1\t0\t\t"}),
              QStringList{eml + "\tERR\tfailed"});
    ASSERT_TRUE(QDir().rmdir(facts));
    EXPECT_EQ(run("clean-ident", {"424242\tArchive\tWork\t<m@x>\t\t"}), QStringList{"<m@x>\t1"});
}

TEST_F(CleanModesTest, AnImportKeepsItsReceivedTime) {
    const QString eml = baseDir() + "/export/m.eml";
    writeFile(eml, "Subject: restored\r\n\r\nbody\r\n");
    const QString row = eml + "\t" + folders_["Inbox"] + "\tInbox\tWork\t1\t0\t\t";
    const QStringList with = run("clean-restore", {row + "2019-05-04 03:02:01"});
    const QStringList without = run("clean-restore", {row});
    ASSERT_EQ(with.size(), 1);
    ASSERT_EQ(without.size(), 1);
    const Mailbox box(fx::root());
    const Mailbox::Message* kept = box.message(with[0].section('\t', 1, 1));
    const Mailbox::Message* now = box.message(without[0].section('\t', 1, 1));
    ASSERT_TRUE(kept && now);
    EXPECT_EQ(kept->facts.received,
              QDateTime(QDate(2019, 5, 4), QTime(3, 2, 1)).toSecsSinceEpoch());
    EXPECT_GT(now->facts.received, QDateTime(QDate(2025, 1, 1), QTime()).toSecsSinceEpoch());
}

// A request larger than any the program sends is refused unread, however it is made up.
TEST_F(CleanModesTest, ARequestLargerThanAnyIsRefused) {
    const QString spec = baseDir() + "/x/spec.tsv", out = baseDir() + "/x/out.tsv";
    QByteArray rows;
    while (rows.size() <= QuickFiles::kMaxRequestBytes)
        rows += id("read").toUtf8() + '\n';
    writeFile(spec, rows);
    for (const char* mode : {"clean-check", "clean-delete", "clean-ident"}) {
        EXPECT_EQ(Modes::run(mode, {spec, out, "trash"}), "ERR\tother\tspec") << mode;
        EXPECT_FALSE(QFile::exists(out)) << mode;
    }
    EXPECT_EQ(fx::placesOf({id("read")}), QStringList{folders_["Inbox"] + " from "});
}

TEST_F(CleanModesTest, RefusesLikeEveryModeWhenTheClientIsClosed) {
    platform::MailClientFacts facts;
    facts.running = false;
    writeFile(fx::root() + "/" + platform::MailClientFacts::fileName(), facts.serialize());
    QString answer;
    EXPECT_TRUE(run("clean-check", {id("read") + "\t\t\t"}, {}, &answer).isEmpty());
    EXPECT_EQ(answer, "ERR\tnot-running");
}

} // namespace
