// The engine's front answers identity, verification and content questions and makes removals
// (to Deleted Items, for good, purges) about a few messages without the whole engine, with the
// very bytes and the very mailbox the whole engine leaves, and leaves them to the whole engine,
// having changed nothing, whenever its plain reading might differ (encoded header text, a flag
// the engine would bring into line, a facts table the index does not name, a file moved by
// hand, a journal due to be folded).
#include "tests/standin/QuickFrontFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace fx = mailbox_fixture;
using quick_front::Answer;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class QuickModesTest : public quick_front::QuickFrontTest {
protected:
    void SetUp() override {
        QuickFrontTest::SetUp();
        // The index takes in the facts rows once the facts table has been still for a while.
        const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(fx::root() + "/messages.tsv").constData(), hourAgo),
                  0);
        ASSERT_EQ(ask(engine(), {id("inbox")}).output, "OK\n");
        // Header blocks the front reads as the engine does, and one it leaves to the engine.
        // Rewriting a file in place leaves its folder's listing and the tables as they were.
        writeFile(file("cur/", "inbox.M1:2,S"), "Message-ID: <one@example.org>\r\n"
                                                "Subject:  Quarterly  report \r\n\r\nbody\r\n");
        writeFile(file("new/", "fresh.M2"), "Subject: A folded\r\n\tsubject line\r\n"
                                            "Message-ID:\r\n <two@example.org>\r\n\r\n");
        writeFile(file(".Projects/cur/", "project.M3:2,FS"),
                  "Subject: =?utf-8?q?Caf=C3=A9?=\r\nMessage-ID: <three@example.org>\r\n\r\n");
        writeFile(file(".Projects/cur/", "odd.M5:2,DT"),
                  "subject:\r\nSubject: second one\r\nX-Other: =?x?\r\n\r\n");
    }

    // The folder id the id table gives a folder directory of the work account.
    QString folderId(const QString& dirName) const {
        for (const QByteArray& line : readFile(table()).split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() == 4 && f[0] == "F" && f[2] == "work" && f[3] == dirName.toUtf8())
                return QString::fromUtf8(f[1]);
        }
        return {};
    }

    // The front alone in an installed tree: what it answers, it answered without the engine.
    QString alone() {
        if (!prefix_) {
            prefix_ = std::make_unique<QTemporaryDir>();
            EXPECT_TRUE(QFile::copy(front(), prefix_->path() + "/osascript"));
        }
        return prefix_->path() + "/osascript";
    }

    // The mailbox's message files and change journal, which a purge changes; the engine's
    // caches and locks left out.
    static QStringList mailboxState() {
        QStringList state;
        QDirIterator it(fx::root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains("/cur/") || path.contains("/new/"))
                state.append(path.mid(fx::root().size()));
        }
        state.sort();
        state.append(QString::fromUtf8(readFile(fx::root() + "/changes.tsv")));
        return state;
    }

    // The engine moves these messages to Deleted Items.
    void trash(const QStringList& ids) {
        ASSERT_EQ(ask(engine(), "clean-delete", ids, baseDir() + "/d", {"trash"}).output, "OK\n");
    }

    // Runs a mode that changes the mailbox by the front alone, the front and the whole engine,
    // each on the mailbox as SetUp() and `change` leave it: the front answers as the engine and
    // leaves it as the engine does; the front alone does too when `byFrontAlone`, else it
    // answers nothing and changes nothing.
    void expectAlike(const QString& mode, const QStringList& extra,
                     const std::function<void()>& change, const std::function<QStringList()>& rows,
                     bool byFrontAlone) {
        QList<QPair<Answer, QStringList>> runs;
        for (const QString& program : {alone(), front(), engine()}) {
            SetUp();
            change();
            const QStringList before = mailboxState();
            const Answer answer = ask(program, mode, rows(), baseDir() + "/r", extra);
            runs.append({answer, mailboxState()});
            if (answer == Answer{}) {
                EXPECT_EQ(runs.back().second, before);
            }
        }
        EXPECT_EQ(runs[1], runs[2]);
        EXPECT_FALSE(runs[2].first.output.isEmpty());
        if (byFrontAlone) {
            EXPECT_EQ(runs[0], runs[2]);
        } else {
            EXPECT_EQ(runs[0].first, Answer{});
        }
    }

    std::unique_ptr<QTemporaryDir> prefix_;
};

constexpr const char* kWhen = "2024-06-01 08:30:00";

TEST_F(QuickModesTest, AnswersIdentityAsTheWholeEngineOrLeavesItToIt) {
    const auto row = [](const QStringList& fields) { return fields.join('\t'); };
    const auto plainRows = [&] {
        const QString projects = folderId(".Projects");
        return QStringList{
            row({id("inbox"), "<one@example.org>", "Quarterly  report", kWhen, "", "", "", ""}),
            row({id("inbox"), "one@example.org", "", "", "1", "1", "", ""}),
            row({id("inbox"), "<other@example.org>", "", "", "", "", "", ""}),
            row({id("inbox"), "", "Quarterly report", "", "", "", "", ""}),
            row({id("inbox"), "", "", "2024-06-01 08:31:00", "", "", "", ""}),
            row({id("inbox"), "", "", "", "", "", projects, "Inbox"}),
            row({id("inbox"), "", "", "", "", "", projects, "Projects"}),
            row({id("inbox"), "", "", "", "", "", folderId(""), "Elsewhere"}),
            row({id("fresh"), "<two@example.org>", "A folded subject line", kWhen, "1", "", "",
                 ""}),
            row({id("fresh"), "", "A folded subject line", ""}),
            row({id("project"), "three@example.org", "", kWhen, "", "1", projects, "Projects"}),
            row({id("project"), "", "", "", "", "", "", ""}),
            row({id("odd"), "", "second one", kWhen, "1", "1", "", ""}),
            row({id("trashed"), "", "", kWhen, "", "", "", ""}),
            row({"12a", "x", "", "", "", "", "", ""}),
            row({"0", "x", "", "", "", "", "", ""}),
        };
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<QStringList()> rows;
        bool alone; // answered by the front alone
    };
    const std::vector<Case> cases{
        {"as saved", [] {}, plainRows, true},
        {"an encoded subject asked", [] {},
         [&] {
             return QStringList{row({id("project"), "", "Caf\u00e9", "", "", "", "", ""})};
         },
         false},
        {"flags changed by hand",
         [&] { QFile::rename(file("cur/", "inbox.M1:2,S"), file("cur/", "inbox.M1:2,FS")); },
         plainRows, false},
        {"a file removed by hand",
         [&] { QFile::remove(file(".Projects/cur/", "project.M3:2,FS")); }, plainRows, false},
        {"a change journal waiting",
         [&] {
             const QString dir = baseDir() + "/d";
             ASSERT_EQ(ask(engine(), "clean-delete", {id("fresh")}, dir, {"trash"}).out,
                       id("fresh").toUtf8() + "\tdeleted\n");
             ASSERT_TRUE(QFile::exists(fx::root() + "/changes.tsv"));
         },
         plainRows, true},
        {"the facts table written since the index",
         [&] { writeFile(fx::root() + "/messages.tsv", readFile(fx::root() + "/messages.tsv")); },
         plainRows, false},
        {"a damaged index", [&] { writeFile(fx::root() + "/ids-index.bin", QByteArray(200, 'x')); },
         plainRows, false},
        {"the mail client closed",
         [&] { writeFile(fx::root() + "/mail-client.tsv", "running\t0\n"); }, plainRows, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change();
        const QStringList rows = c.rows();
        const Answer byFront = ask(alone(), "clean-check", rows, baseDir() + "/a");
        const Answer quick = ask(front(), "clean-check", rows, baseDir() + "/q");
        const Answer whole = ask(engine(), "clean-check", rows, baseDir() + "/w");
        EXPECT_FALSE(whole.output.isEmpty());
        EXPECT_EQ(quick, whole);
        EXPECT_EQ(byFront, c.alone ? whole : Answer{});
    }
}

TEST_F(QuickModesTest, TheWordsOfPlainIdentityQuestions) {
    const QStringList rows{
        QStringList{id("inbox"), "<one@example.org>", "Quarterly  report", kWhen, "1", "1"}.join(
            '\t'),
        QStringList{id("inbox"), "", "", "2024-06-01 08:31:00"}.join('\t'),
        QStringList{id("fresh"), "", "", "", "1"}.join('\t'),
        QStringList{id("project"), "<three@example.org>", "", "", "", "1"}.join('\t'),
        QStringList{id("trashed"), "", "", ""}.join('\t'),
    };
    EXPECT_EQ(
        ask(alone(), "clean-check", rows, baseDir() + "/a"),
        (Answer{"OK\n", id("inbox").toUtf8() + "\tok\n" + id("inbox").toUtf8() + "\tchanged\n" +
                            id("fresh").toUtf8() + "\tunread\n" + id("project").toUtf8() +
                            "\tflagged\n" + id("trashed").toUtf8() + "\tmissing\n"}));
}

TEST_F(QuickModesTest, CopiesContentAsTheWholeEngineDoes) {
    // The same targets in two folders: one for the front alone, one for the whole engine.
    const auto rowsIn = [&](const QString& dir) {
        QDir().mkpath(dir);
        writeFile(dir + "/there.eml", "already here");
        QFile::link(dir + "/nowhere.eml", dir + "/link.eml");
        return QStringList{id("inbox") + "\t" + dir + "/inbox.eml",
                           id("trashed") + "\t" + dir + "/trashed.eml",
                           id("fresh") + "\t" + dir + "/there.eml",
                           id("fresh") + "\t" + dir + "/link.eml",
                           id("odd") + "\trelative.eml",
                           id("project") + "\t" + dir + "/project.txt",
                           id("project") + "\t" + dir + "/no/such/folder.eml",
                           "12a\t" + dir + "/unknown.eml"};
    };
    const QString a = baseDir() + "/ta", w = baseDir() + "/tw";
    const Answer byFront = ask(alone(), "clean-content", rowsIn(a), baseDir() + "/a");
    const Answer whole = ask(engine(), "clean-content", rowsIn(w), baseDir() + "/w");
    EXPECT_EQ(byFront, whole);
    EXPECT_EQ(byFront.out, id("inbox").toUtf8() + "\tok\n" + id("trashed").toUtf8() + "\tok\n" +
                               id("fresh").toUtf8() + "\tfailed\n" + id("fresh").toUtf8() +
                               "\tfailed\n" + id("odd").toUtf8() + "\tfailed\n" +
                               id("project").toUtf8() + "\tfailed\n" + id("project").toUtf8() +
                               "\tfailed\n12a\tmissing\n");
    for (const QString& dir : {a, w}) {
        SCOPED_TRACE(dir.toStdString());
        EXPECT_EQ(readFile(dir + "/inbox.eml"), readFile(file("cur/", "inbox.M1:2,S")));
        EXPECT_EQ(readFile(dir + "/trashed.eml"),
                  readFile(file(".Deleted Items/cur/", "trashed.M4:2,S")));
        EXPECT_EQ(QFileInfo(dir + "/inbox.eml").permissions() & 0x7777,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        EXPECT_EQ(readFile(dir + "/there.eml"), "already here");
        EXPECT_FALSE(QFileInfo::exists(dir + "/nowhere.eml"));
    }
    // Nothing half made is left beside the copies.
    EXPECT_EQ(QDir(a).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);

    // A file the table does not place is the whole engine's to find.
    QFile::remove(file("cur/", "inbox.M1:2,S"));
    const QStringList moved{id("inbox") + "\t" + a + "/again.eml"};
    EXPECT_EQ(ask(alone(), "clean-content", moved, baseDir() + "/a"), Answer{});
    EXPECT_FALSE(QFileInfo::exists(a + "/again.eml"));
    EXPECT_EQ(ask(front(), "clean-content", moved, baseDir() + "/a").out,
              id("inbox").toUtf8() + "\tmissing\n");
}

TEST_F(QuickModesTest, PurgesAsTheWholeEngineOrLeavesItUntouched) {
    const auto row = [](const QStringList& fields) { return fields.join('\t'); };
    const auto plainRows = [&] {
        return QStringList{
            row({id("trashed"), "", "trashed.M4:2,S", kWhen}),
            row({id("trashed"), "", "", ""}),
            row({id("fresh"), "<two@example.org>", "A folded subject line", kWhen}),
            row({id("odd"), "", "", "2024-06-01 08:31:00"}),
            row({id("inbox"), "", "", ""}),
            row({"12a", "", "", ""}),
        };
    };
    struct Case {
        const char* what;
        QStringList extra;
        std::function<void()> change;
        std::function<QStringList()> rows;
        bool alone; // answered by the front alone
    };
    const std::vector<Case> cases{
        {"purged", {}, [] {}, plainRows, true},
        {"only asked", {"ask"}, [] {}, plainRows, true},
        {"an encoded subject asked last",
         {},
         [] {},
         [&] {
             return plainRows() + QStringList{row({id("project"), "", "Caf\u00e9", ""}),
                                              row({id("project"), "<three@example.org>", "", ""})};
         },
         false},
        {"a journal due to be folded",
         {},
         [&] {
             const QByteArray line = readFile(fx::root() + "/changes.tsv").split('\n').front();
             ASSERT_TRUE(line.startsWith("M\t"));
             writeFile(fx::root() + "/changes.tsv",
                       readFile(fx::root() + "/changes.tsv") + (line + '\n').repeated(20000));
         },
         plainRows,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAlike(
            "clean-purge", c.extra,
            [&] {
                trash({id("fresh"), id("odd"), id("project")});
                c.change();
            },
            c.rows, c.alone);
    }
}

TEST_F(QuickModesTest, MovesAndRemovesAsTheWholeEngineOrLeavesItUntouched) {
    const auto plainRows = [&] {
        return QStringList{id("inbox"), id("fresh"), id("project"),  id("trashed"),
                           id("inbox"), "12a",       "0" + id("odd")};
    };
    struct Case {
        const char* what;
        const char* how;
        std::function<void()> change;
        std::function<QStringList()> rows;
        bool alone; // answered by the front alone
    };
    const std::vector<Case> cases{
        {"to Deleted Items", "trash", [] {}, plainRows, true},
        {"for good", "purge", [] {}, plainRows, true},
        {"a name taken in Deleted Items", "trash",
         [&] { writeFile(file(".Deleted Items/cur/", "inbox.M1:2,S"), "another"); }, plainRows,
         true},
        {"a journal waiting", "trash", [&] { trash({id("odd")}); }, plainRows, true},
        {"a flag set by hand, asked last", "trash",
         [&] {
             QFile::rename(file(".Projects/cur/", "odd.M5:2,DT"),
                           file(".Projects/cur/", "odd.M5:2,DFT"));
         },
         plainRows, false},
        {"no Deleted Items in the table", "trash",
         [&] { QDir(fx::root() + "/work/.Deleted Items").removeRecursively(); },
         [&] { return QStringList{id("inbox")}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAlike("clean-delete", {c.how}, c.change, c.rows, c.alone);
    }
}

TEST_F(QuickModesTest, AFrontKilledAfterAMoveLosesNoneAndRepeatsNone) {
    const QStringList rows{id("inbox"), id("fresh"), id("project")};
    const auto filesOnly = [] {
        QStringList files = mailboxState();
        files.removeLast(); // the journal: a cut run writes it in another order
        return files;
    };
    const auto places = [&] { return fx::placesOf(rows); };
    ASSERT_EQ(ask(alone(), "clean-delete", rows, baseDir() + "/r", {"trash"}).output, "OK\n");
    const QStringList files = filesOnly();
    const QStringList placed = places();
    // Each move is two writes: its journal lines, then the rename.
    for (int killedAt = 1; killedAt <= 2 * int(rows.size()); ++killedAt) {
        SCOPED_TRACE(killedAt);
        SetUp();
        qputenv("DOVANE_QUICK_DIE_AFTER", QByteArray::number(killedAt));
        EXPECT_EQ(ask(alone(), "clean-delete", rows, baseDir() + "/r", {"trash"}), Answer{});
        qunsetenv("DOVANE_QUICK_DIE_AFTER");
        // Asked again, every message is in Deleted Items once, and remembers where it was.
        const Answer again = ask(front(), "clean-delete", rows, baseDir() + "/r", {"trash"});
        EXPECT_EQ(again.output, "OK\n");
        EXPECT_EQ(again.out, (rows.join("\tdeleted\n") + "\tdeleted\n").toUtf8());
        EXPECT_EQ(filesOnly(), files);
        EXPECT_EQ(places(), placed);
    }
}

} // namespace
