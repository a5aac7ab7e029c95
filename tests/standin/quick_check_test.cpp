// The engine's front answers existence questions from the id index without the whole engine,
// with the very bytes the whole engine gives, and leaves every other run, and every question
// the index cannot answer for the table as it is now, to the whole engine. Questions asked at
// once are answered side by side, by the front or the whole engine.
#include "foundation/Paths.h"
#include "platform/ChildProcess.h"
#include "standin/Mailbox.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/standin/MailboxFixture.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/time.h>

namespace fx = mailbox_fixture;
using testing_support::baseDir;
using testing_support::buildDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

struct Answer {
    QByteArray output, out;
    bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
    *os << "stdout \"" << a.output.toStdString() << "\" out \"" << a.out.toStdString() << '"';
}

class QuickCheckTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::placedMessages(fx::kReceived);
        fx::message("work", ".Projects", "odd.M5:2,DT", fx::kReceived);
        saveTable();
        // The whole engine makes the index while it answers, once the table has been still.
        ASSERT_EQ(ask(engine(), {id("inbox")}).output, "OK\n");
    }

    // The mailbox saved, its id table left as if written an hour ago.
    void saveTable(bool settled = true) {
        ids_ = fx::messageIds();
        ASSERT_FALSE(ids_.isEmpty());
        const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        if (settled) {
            ASSERT_EQ(::utimes(QFile::encodeName(table()).constData(), hourAgo), 0);
        }
    }

    static QString table() { return fx::root() + "/ids.tsv"; }
    static QString engine() { return buildDir() + "/libexec/dovane/osascript-engine"; }
    static QString front() { return buildDir() + "/libexec/dovane/osascript"; }
    static QString script() { return buildDir() + "/share/dovane/engine.applescript"; }
    QString id(const char* name) const { return ids_.value(name); }

    // A run of `program` asking whether the messages exist, with its files in `dir`, started.
    static std::unique_ptr<platform::ChildProcess>
    start(const QString& program, const QStringList& asked, const QString& dir) {
        const QString spec = dir + "/spec.tsv", out = dir + "/out.tsv";
        QFile::remove(out);
        QStringList rows;
        for (const QString& i : asked)
            rows.append(i + "\t\t\t");
        writeFile(spec, (rows.join('\n') + '\n').toUtf8());
        auto child = std::make_unique<platform::ChildProcess>(
            platform::ProcessSpec{program, {script(), "clean-check", spec, out}, std::nullopt});
        EXPECT_TRUE(child->start());
        return child;
    }

    // The output and out.tsv of a run started in `dir`, once it ended.
    static Answer answerOf(platform::ChildProcess& child, const QString& dir) {
        const QString out = dir + "/out.tsv";
        Answer a{child.readAllOutput(), {}};
        child.wait();
        if (QFile::exists(out)) {
            a.out = readFile(out);
            struct stat st {};
            EXPECT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        }
        return a;
    }

    // One run of `program` asking whether the messages exist: its output and out.tsv.
    static Answer ask(const QString& program, const QStringList& asked) {
        const QString dir = baseDir() + "/x";
        return answerOf(*start(program, asked, dir), dir);
    }

    QStringList allIds() const {
        return {id("inbox"), id("fresh"), id("project"), id("trashed"), id("odd")};
    }

    QString file(const char* dir, const char* name) const {
        return fx::root() + "/work/" + dir + name;
    }

    QHash<QString, QString> ids_;
};

TEST_F(QuickCheckTest, AnswersAsTheWholeEngineWhateverHappenedToTheMailbox) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<QStringList()> asked;
    };
    const auto everything = [&] {
        return allIds() + QStringList{"1", "00" + id("inbox"), "12a", ""};
    };
    const std::vector<Case> cases{
        {"as saved", [] {}, everything},
        {"an id not handed out yet", [] {},
         [&] {
             return QStringList{id("inbox"), "999999"};
         }},
        {"a file removed by hand",
         [&] { QFile::remove(file(".Projects/cur/", "project.M3:2,FS")); }, everything},
        {"moved into Deleted Items by hand",
         [&] {
             QFile::rename(file("cur/", "inbox.M1:2,S"),
                           file(".Deleted Items/cur/", "inbox.M1:2,S"));
         },
         everything},
        {"moved out of Deleted Items by hand",
         [&] {
             QFile::rename(file(".Deleted Items/cur/", "trashed.M4:2,S"),
                           file(".Projects/new/", "trashed.M4"));
         },
         everything},
        {"flags changed",
         [&] { QFile::rename(file("cur/", "inbox.M1:2,S"), file("cur/", "inbox.M1:2,FRST")); },
         everything},
        {"a damaged index", [&] { writeFile(fx::root() + "/ids-index.bin", QByteArray(200, 'x')); },
         everything},
        {"the table rewritten",
         [&] {
             fx::message("work", "", "later.M6:2,S", fx::kReceived);
             saveTable();
         },
         [&] { return allIds() + QStringList{id("later")}; }},
        {"the table changed by hand",
         [&] { writeFile(table(), readFile(table()) + "M\t" + id("inbox").toUtf8() + "\t1\tx\n"); },
         everything},
        {"two accounts of one name", [&] { fx::account("other", "Work", "imap"); }, everything},
        {"the mail client closed",
         [&] { writeFile(fx::root() + "/mail-client.tsv", "running\t0\n"); }, everything},
        {"an injected answer",
         [&] { writeFile(fx::root() + "/standin-faults.tsv", "clean-check\tanswer\tERR\\tx\n"); },
         everything},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change();
        const QStringList asked = c.asked();
        const Answer quick = ask(front(), asked);
        EXPECT_EQ(quick, ask(engine(), asked));
        EXPECT_FALSE(quick.output.isEmpty());
    }
}

TEST_F(QuickCheckTest, AnswersAloneOnlyFromAnIndexOfTheTableAsItIs) {
    // An installed tree with the front alone: what it answers, it answered without the engine.
    QTemporaryDir prefix;
    const QString alone = prefix.path() + "/osascript";
    ASSERT_TRUE(QFile::copy(front(), alone));
    const QByteArray words =
        (QStringList{id("inbox") + "\tok", id("fresh") + "\tok", id("project") + "\tok",
                     id("trashed") + "\tmissing", id("odd") + "\tok"}
             .join('\n') +
         '\n')
            .toUtf8();
    EXPECT_EQ(ask(alone, allIds()), (Answer{"OK\n", words}));
    // Other modes are the engine's.
    platform::ChildProcess other({alone, {script(), "accounts", baseDir() + "/a"}, std::nullopt});
    ASSERT_TRUE(other.start());
    EXPECT_EQ(other.readAllOutput(), "");
    other.wait();

    // A table written just now: its index is made only once it has been still for a while.
    fx::message("work", "", "later.M6:2,S", fx::kReceived);
    saveTable(false);
    EXPECT_EQ(ask(alone, allIds()), Answer{});
    EXPECT_EQ(ask(engine(), {id("later")}).output, "OK\n");
    EXPECT_EQ(ask(alone, allIds()), Answer{});
    // What an engine killed while it wrote the index left goes when the index is made again.
    const QString leftover = fx::root() + "/ids-index.bin.tmp-0123456789abcdef";
    writeFile(leftover, "half");
    saveTable();
    EXPECT_EQ(ask(engine(), {id("later")}).output, "OK\n");
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(ask(alone, allIds() + QStringList{id("later")}),
              (Answer{"OK\n", words + id("later").toUtf8() + "\tok\n"}));

    // A damaged index, or a file the index cannot place, is the engine's too.
    QFile::remove(file("cur/", "inbox.M1:2,S"));
    EXPECT_EQ(ask(alone, {id("inbox")}), Answer{});
    writeFile(fx::root() + "/ids-index.bin", readFile(fx::root() + "/ids-index.bin").chopped(1));
    EXPECT_EQ(ask(alone, {id("fresh")}), Answer{});
}

TEST_F(QuickCheckTest, QuestionsAtOnceAreAnsweredSideBySide) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"from the index", [] {}},
        {"an index to be made", [] { QFile::remove(fx::root() + "/ids-index.bin"); }},
        {"engines that linger",
         [] { writeFile(fx::root() + "/standin-faults.tsv", "clean-check\tdelay\t300\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const QStringList asked = allIds() + QStringList{"12a"};
        const Answer expected = ask(engine(), asked);
        ASSERT_EQ(expected.output, "OK\n");
        c.change();
        std::vector<std::unique_ptr<platform::ChildProcess>> runs;
        for (int i = 0; i < 8; ++i)
            runs.push_back(start(front(), asked, baseDir() + "/q" + QString::number(i)));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(answerOf(*runs[size_t(i)], baseDir() + "/q" + QString::number(i)), expected)
                << i;
        EXPECT_FALSE(QFile::exists(Paths::runLock()));
        EXPECT_EQ(QDir(fx::root()).entryList({"ids-index.bin.tmp-*"}, QDir::Files), QStringList());
        QFile::remove(fx::root() + "/standin-faults.tsv");
        // Whatever the engines at once made of the index, it answers alone.
        QTemporaryDir prefix;
        ASSERT_TRUE(QFile::copy(front(), prefix.path() + "/osascript"));
        EXPECT_EQ(ask(prefix.path() + "/osascript", allIds()), ask(engine(), allIds()));
    }
}

TEST_F(QuickCheckTest, AnswersBesideAnotherCheckButNotBesideOtherModes) {
    QTemporaryDir prefix;
    const QString alone = prefix.path() + "/osascript";
    ASSERT_TRUE(QFile::copy(front(), alone));
    const Answer inbox{"OK\n", id("inbox").toUtf8() + "\tok\n"};
    for (const auto& [mode, expected] :
         {std::pair{"clean-check", inbox}, std::pair{"accounts", Answer{}}}) {
        SCOPED_TRACE(mode);
        // An engine that holds run.lock for a long while.
        QStringList environment = QProcessEnvironment::systemEnvironment().toStringList();
        environment.append(QString("DOVANE_FAULTS=") + mode + "\tdelay\t60000");
        platform::ChildProcess holder(
            {engine(),
             {script(), mode, baseDir() + "/h/spec.tsv", baseDir() + "/h/out.tsv"},
             environment});
        ASSERT_TRUE(holder.start());
        ASSERT_EQ(waitForRunLock(), holder.pid());
        EXPECT_EQ(ask(alone, {id("inbox")}), expected);
        EXPECT_EQ(runLockFields().value(0).toLongLong(), holder.pid()); // left as it was
        holder.signal(SIGKILL);
        holder.readAllOutput();
        holder.wait();
        QFile::remove(Paths::runLock());
    }
}

} // namespace
