// The engine's front answers existence questions from the id index without the whole engine,
// with the very bytes the whole engine gives, and leaves every other run, and every question
// the index cannot answer for the table as it is now, to the whole engine. Questions asked at
// once are answered side by side, by the front or the whole engine.
#include "foundation/Paths.h"
#include "standin/Mailbox.h"
#include "tests/standin/QuickFrontFixture.h"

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

using quick_front::Answer;

class QuickCheckTest : public quick_front::QuickFrontTest {};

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
