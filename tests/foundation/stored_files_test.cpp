/*
 * Checks how stored files behave when a link, a FIFO or a folder stands in their place, when an
 * earlier write was cut short, and when permissions, size or field length get in the way.
 * kSpecials lists what can be put at a path, and expectUntouched checks afterwards that it is
 * still there. Loops over that table clear the base folder and call Paths::ensure before each
 * case. Tables, the history and the codes log are refused and left alone in such a case, while a
 * state file is moved aside and started afresh.
 */
#include "foundation/Config.h"
#include "foundation/ErrorLog.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "foundation/TableReading.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

const QByteArray kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>mode</key><string>pro</string></dict></plist>
)";

// What can stand where a stored file should be. `make` puts it at the path and gives the
// file behind it, if any, whose bytes must never change.
struct Special {
    const char* name;
    std::function<QString(const QString& path)> make;
};

// expectUntouched compares with this very text, so the two have to be changed together. The file
// lies in the base folder, so clearBase removes it and each case writes it again.
QString elsewhere() {
    const QString target = testing_support::baseDir() + "/elsewhere.txt";
    writeFile(target, "someone else's file\n");
    return target;
}

const Special kSpecials[] = {
    {"symbolic link",
     [](const QString& path) {
         const QString target = elsewhere();
         // EXPECT is used here because ASSERT returns without a value, which a function returning
         // a QString cannot do.
         EXPECT_EQ(
             ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
             0);
         return target;
     }},
    {"dangling link",
     [](const QString& path) {
         // A check that follows links reports this path as missing, although a link is there.
         EXPECT_EQ(::symlink("/nonexistent/target", QFile::encodeName(path).constData()), 0);
         return QString();
     }},
    {"FIFO",
     [](const QString& path) {
         // The mode lets the owner read and write, so a refusal has to come from the kind of file,
         // not from its permissions.
         EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
         return QString();
     }},
    {"folder",
     [](const QString& path) {
         EXPECT_TRUE(QDir().mkpath(path));
         return QString();
     }},
};

// The path is still what was put there: nothing replaced or wrote over it.
void expectUntouched(const QString& path, const QString& target, const char* name) {
    // lstat looks at the link itself. stat would follow it and report the regular file behind it.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << name;
    // A write that replaced the path would have left a regular file here.
    EXPECT_FALSE(S_ISREG(st.st_mode)) << name;
    if (!target.isEmpty()) EXPECT_EQ(readFile(target), "someone else's file\n") << name;
}

using StoredFilesTest = HomeTest;

TEST_F(StoredFilesTest, SpecialFilesReadAsUnreadableAndAreNeverWrittenThrough) {
    Paths::ensure();
    const QString path = Paths::support() + "table.tsv";
    for (const Special& s : kSpecials) {
        // What the last case left has to go first, since symlink and mkfifo fail on a name that is
        // taken. ensure then brings back the folder the path lies in.
        testing_support::clearBase();
        Paths::ensure();
        const QString target = s.make(path);
        // A FIFO without a writer would block a plain open forever.
        EXPECT_EQ(Files::readStored(path).status, Files::Contents::Status::unreadable) << s.name;
        EXPECT_FALSE(Files::read(path).has_value()) << s.name;
        // Renaming a finished temporary file over the path would succeed for a link or a FIFO and
        // replace it, so the kind of file has to be checked before.
        EXPECT_FALSE(Files::writeAtomic(path, "new\n")) << s.name;
        EXPECT_FALSE(Files::append(path, "new\n")) << s.name;
        expectUntouched(path, target, s.name);
    }
}

TEST_F(StoredFilesTest, SpecialFilesAreNeverReadByLineCopiedOrJoined) {
    Paths::ensure();
    const QString path = Paths::support() + "table.tsv";
    const QString copy = Paths::support() + "copy.tsv";
    const QString joined = Paths::support() + "joined.tsv";
    for (const Special& s : kSpecials) {
        testing_support::clearBase();
        Paths::ensure();
        const QString target = s.make(path);
        // A reader is returned even for a file that cannot be used, so its status tells the
        // failure; next then just reports that there are no lines.
        const auto reader = Files::lines(path);
        std::string_view line;
        EXPECT_EQ(reader->status(), RegularFile::Contents::Status::unreadable) << s.name;
        EXPECT_FALSE(reader->next(line)) << s.name;
        EXPECT_FALSE(Files::copyRegular(path, copy)) << s.name;
        // exists follows links and says no for a dangling one, so a copied link has to be asked
        // for separately.
        EXPECT_FALSE(QFileInfo(copy).exists() || QFileInfo(copy).isSymLink()) << s.name;
        // The copy above failed and left nothing, so its path can now serve as the regular source
        // of the join.
        writeFile(copy, "kept\n");
        // A special source adds nothing; the regular one is still joined.
        EXPECT_TRUE(Files::joinLinesAtomic(joined, {path, copy})) << s.name;
        EXPECT_EQ(readFile(joined), "kept\n") << s.name;
        expectUntouched(path, target, s.name);
    }
}

TEST_F(StoredFilesTest, ACopyOrJoinNeverWritesThroughALinkAtTheTarget) {
    Paths::ensure();
    const QString source = Paths::support() + "registry.txt";
    writeFile(source, "1\n2\n");
    // The ending of the target chooses the operation: a copy for ".bak", otherwise a join of the
    // source with itself, which gives its two lines twice. Unlike writeAtomic, which refuses a
    // link at its path, both of these replace the link and leave the file behind it alone.
    for (const QString& target :
         {Paths::support() + "registry.txt.bak", Paths::support() + "done.tsv"}) {
        const QString victim = elsewhere();
        ASSERT_EQ(
            ::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(target).constData()),
            0);
        const bool done = target.endsWith(".bak")
                              ? Files::copyRegular(source, target)
                              : Files::joinLinesAtomic(target, {source, source});
        EXPECT_TRUE(done);
        EXPECT_EQ(readFile(victim), "someone else's file\n");
        EXPECT_FALSE(QFileInfo(target).isSymLink());
        EXPECT_EQ(readFile(target), target.endsWith(".bak") ? "1\n2\n" : "1\n2\n1\n2\n");
    }
}

TEST_F(StoredFilesTest, ReadsTellMissingFromUnreadableAndHonourTheCap) {
    Paths::ensure();
    const QString path = Paths::support() + "table.tsv";
    // Missing is a status of its own, so a caller can start a new file without taking an
    // unreadable one for none.
    EXPECT_EQ(Files::readStored(path).status, Files::Contents::Status::missing);
    writeFile(path, "0123456789");
    // A cap of 0 means no limit. The file has 10 bytes, so a cap of 10 lets it through, while 9
    // makes it unreadable instead of giving the first 9 bytes.
    const struct {
        qint64 cap;
        Files::Contents::Status status;
    } cases[] = {{0, Files::Contents::Status::ok},
                 {10, Files::Contents::Status::ok},
                 {9, Files::Contents::Status::unreadable}};
    for (const auto& c : cases) {
        const Files::Contents got = Files::readStored(path, c.cap);
        EXPECT_EQ(got.status, c.status) << c.cap;
        if (c.status == Files::Contents::Status::ok) EXPECT_EQ(got.bytes, "0123456789");
    }
}

TEST_F(StoredFilesTest, AtomicWritesKeepTheFilesPermissions) {
    Paths::ensure();
    const QString path = Paths::support() + "table.tsv";
    writeFile(path, "old\n");
    // An atomic write puts a new file in place of the old one, so the mode has to be carried over.
    // 0600 is narrower than the usual default, so a lost mode would show.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ASSERT_TRUE(Files::writeAtomic(path, "new\n"));
    EXPECT_EQ(readFile(path), "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(Paths::support()).entryList({"table.tsv*"}, QDir::Files),
              QStringList{"table.tsv"});
}

TEST_F(StoredFilesTest, AnAppendStartsANewLineAfterACutLine) {
    Paths::ensure();
    const QString path = Paths::support() + "table.tsv";
    // A line feed is added first when the file has content that does not end in one. An empty or
    // missing file gets none, or it would begin with an empty line. After a lone carriage return
    // the added line feed completes the line end.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {nullptr, "r\n"}, {"", "r\n"},           {"a\n", "a\nr\n"},
        {"a", "a\nr\n"},  {"a\tb", "a\tb\nr\n"}, {"a\r", "a\r\nr\n"},
    };
    for (const auto& c : cases) {
        // Nothing may remain from the last case, since a null "before" stands for a file that does
        // not exist.
        QFile::remove(path);
        if (c.before) writeFile(path, c.before);
        ASSERT_TRUE(Files::append(path, "r\n"));
        EXPECT_EQ(readFile(path).toStdString(), c.after) << (c.before ? c.before : "(none)");
    }
}

TEST_F(StoredFilesTest, AKeptOpenAppenderEndsACutLineOnceAndRefusesSpecialFiles) {
    Paths::ensure();
    const QString path = Paths::support() + "table.tsv";
    writeFile(path, "a");
    {
        Files::Appender file(path);
        ASSERT_TRUE(file.isOpen());
        // The file ends in "a" without a line feed, so one is added ahead of this first record.
        // The next record follows a complete line and needs none.
        ASSERT_TRUE(file.append("r1\n"));
        ASSERT_TRUE(file.append("r2\n"));
        // Someone else's record between two of ours stays whole.
        ASSERT_TRUE(Files::append(path, "x\n"));
        // The record lands after the "x" line, so the appender writes at the current end of the
        // file and not at a position remembered from its own last write.
        ASSERT_TRUE(file.append("r3\n"));
        EXPECT_TRUE(file.close());
        // A closed appender refuses the record, and the comparison below shows that nothing of it
        // was written.
        EXPECT_FALSE(file.append("late\n"));
    }
    EXPECT_EQ(readFile(path), "a\nr1\nr2\nx\nr3\n");
    for (const Special& s : kSpecials) {
        testing_support::clearBase();
        Paths::ensure();
        const QString target = s.make(path);
        Files::Appender file(path);
        EXPECT_FALSE(file.isOpen()) << s.name;
        EXPECT_FALSE(file.append("new\n")) << s.name;
        expectUntouched(path, target, s.name);
    }
}

TEST_F(StoredFilesTest, HistoryAppendsNeverGlueOntoACutLineAndReportFailure) {
    FakeClock clock(QDateTime(QDate(2026, 7, 1), QTime(10, 0)));
    // The last line has no line feed, as after a write that was cut short. Without one added
    // first, the new event would run into "scan" and the file would hold one event, not two.
    writeFile(Paths::history(), "2026-07-01 09:00\tcanceled\tscan");
    EXPECT_TRUE(History::append("auto", "0"));
    const QList<HistoryEvent> events = History::read();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].type, "canceled");
    EXPECT_EQ(events[1].type, "auto");

    for (const Special& s : kSpecials) {
        testing_support::clearBase();
        Paths::ensure();
        const QString target = s.make(Paths::history());
        // The failure is given back to the caller, and reading the same path yields no events.
        EXPECT_FALSE(History::append("auto", "0")) << s.name;
        EXPECT_TRUE(History::read().isEmpty()) << s.name;
        expectUntouched(Paths::history(), target, s.name);
    }
}

TEST_F(StoredFilesTest, SpecialStateFilesAreKeptAsideNeverWrittenThrough) {
    FakeClock clock(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    for (const Special& s : kSpecials) {
        testing_support::clearBase();
        Paths::ensure();
        const QString target = s.make(Paths::state());
        EXPECT_EQ(State::get("mode"), "") << s.name;
        // Setting succeeds here, where the plain file functions refuse: the odd file is renamed,
        // which moves a link itself and not its target, and a new regular file takes its place.
        EXPECT_TRUE(State::set("mode", "basic")) << s.name;
        // The special file itself is kept under another name, its target untouched.
        expectUntouched(State::lastKeptAside(), target, s.name);
        EXPECT_EQ(State::get("mode"), "basic") << s.name;
    }
}

TEST_F(StoredFilesTest, ALockFileLinkIsNeverFollowed) {
    Paths::ensure();
    const QString target = testing_support::baseDir() + "/created-elsewhere";
    // The target does not exist. Opening the lock file for creation through this link would create
    // it, which the check after the set would notice.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(Paths::state() + ".lock").constData()),
              0);
    EXPECT_TRUE(State::set("mode", "pro"));
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(State::get("mode"), "pro");
}

TEST_F(StoredFilesTest, ARewriteWithoutItsLockLeavesOtherWritersTemporaries) {
    Paths::ensure();
    for (const QString& path : {Paths::state(), Paths::codes()}) {
        // Without the lock this could belong to a writer still at work, so a rewrite that did not
        // get the lock has to leave it.
        writeFile(path + ".tmp-writing", "half");
        QFile::remove(path + ".lock");
        // A folder cannot be opened for writing, so no lock can be taken at this path.
        ASSERT_TRUE(QDir().mkpath(path + ".lock")); // a lock no one can take
    }
    State::set("mode", "pro");
    ErrorLog::note("DV-301");
    // Finding just these two names also shows that the rewrites left no temporary files of their
    // own.
    EXPECT_EQ(QDir(Paths::support()).entryList({"*.tmp-*"}, QDir::Files),
              (QStringList{"codes.log.tmp-writing", "state.plist.tmp-writing"}));
}

TEST_F(StoredFilesTest, AStateFileThatCannotBeKeptIsNeverReplaced) {
    FakeClock clock(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    Paths::ensure();
    ASSERT_EQ(::mkfifo(QFile::encodeName(Paths::state()).constData(), 0644), 0);
    // Every name it could be kept under is taken.
    for (int n = 1; n <= 100; ++n) {
        // The first name has no number and the next ones run from "-2" to "-100". The clock stands
        // still, so these are the names that set will try.
        const QString suffix = n == 1 ? QString() : QString("-%1").arg(n);
        writeFile(Paths::state() + ".bad-20260506-070809" + suffix, "taken");
    }
    // With no name left the file cannot be kept, so set fails instead of replacing it.
    EXPECT_FALSE(State::set("mode", "basic"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(Paths::state()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(StoredFilesTest, AnUnreadableStateFileIsKeptAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    FakeClock clock(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    writeFile(Paths::state(), kPlist);
    // Mode 0 stops reading but not renaming, which needs rights on the folder and not on the file.
    // That is why the file can still be moved aside.
    ASSERT_EQ(::chmod(QFile::encodeName(Paths::state()).constData(), 0), 0);
    EXPECT_TRUE(State::set("other", "1"));
    // The mode moved along with the file, so it has to be opened up before the test can compare
    // the bytes.
    ASSERT_EQ(::chmod(QFile::encodeName(State::lastKeptAside()).constData(), 0600), 0);
    EXPECT_EQ(readFile(State::lastKeptAside()), kPlist);
}

TEST_F(StoredFilesTest, WritesReportFailure) {
    Paths::ensure();
    // A folder at the path makes the write fail for root as well, which permissions would not.
    for (const QString& path : {Paths::config(), Paths::codes()})
        ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(Config::write({}));
    EXPECT_FALSE(ErrorLog::note("DV-100"));
    // Once the folders are gone the same calls succeed, so the failures above came from what stood
    // at the paths.
    testing_support::clearBase();
    EXPECT_TRUE(Config::write({}));
    EXPECT_TRUE(ErrorLog::note("DV-100"));
}

TEST_F(StoredFilesTest, AnUnreadableCodesLogIsNeverRewritten) {
    Paths::ensure();
    const QString target = elsewhere();
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(Paths::codes()).constData()),
              0);
    // Unlike the state file, this log is not moved aside: the note fails and the link stays where
    // it is.
    EXPECT_FALSE(ErrorLog::note("DV-100"));
    EXPECT_TRUE(QFileInfo(Paths::codes()).isSymLink());
    EXPECT_EQ(readFile(target), "someone else's file\n");
}

TEST_F(StoredFilesTest, RowsWithAnOverlongFieldAreSkipped) {
    // The limit is inclusive: a field of exactly kMaxField characters is kept, and one more drops
    // its row.
    const QString fits(Tables::kMaxField, u'x');
    const QString over(Tables::kMaxField + 1, u'x');
    const struct {
        QString label;
        QString value;
        bool kept;
    } cases[] = {
        {"Inbox", "Work", true}, {fits, "Work", true},
        {"Inbox", fits, true},   {over, "Work", false},
        {"Inbox", over, false},  {"Inbox", QString(20'000'000, u'y'), false},
    };
    for (const auto& c : cases) {
        testing_support::clearBase();
        const ConfigRow big{
            .kind = "D", .fid = "1", .acc = "A", .label = c.label, .value = c.value};
        // Comes after the long row, so finding it last shows that reading goes on past a skipped
        // row.
        const ConfigRow small{.kind = "D", .fid = "2", .acc = "A", .label = "Sent", .value = "S"};
        // Writing accepts the overlong field; the limit applies when the rows are read back.
        ASSERT_TRUE(Config::write({big, small}));
        const QList<ConfigRow> rows = Config::read();
        ASSERT_EQ(rows.size(), c.kept ? 2 : 1) << c.label.size() << " " << c.value.size();
        EXPECT_EQ(rows.last(), small);
    }
}

TEST(TableRows, SplitRowRefusesOnlyOverlongFields) {
    // A tab at the end starts one more, empty field, so there are three and not two.
    EXPECT_EQ(Tables::splitRow("a\tb\t"), (QStringList{"a", "b", ""}));
    EXPECT_EQ(Tables::splitRow(QString(Tables::kMaxField, u'z')),
              QStringList{QString(Tables::kMaxField, u'z')});
    // One overlong field refuses the whole row; the field is not shortened, and the short one
    // before it is not returned.
    EXPECT_FALSE(Tables::splitRow("a\t" + QString(Tables::kMaxField + 1, u'z')).has_value());
}

} // namespace

// Shows which names count as leftovers of a write to a path: that path followed by ".tmp-" and
// more. So "progress.txt.tmp-k3j9" goes, while "progress.txt.tmp" lacks the hyphen and
// "history.tsv.tmp-1" belongs to another file, and both stay. The finished file is not touched
// either.
TEST_F(StoredFilesTest, TheTemporariesOfAnInterruptedWriteAreRemovedAndNothingElse) {
    Paths::ensure();
    const QString path = Paths::support() + "progress.txt";
    const QString victim = elsewhere();
    writeFile(path, "P\t1\t2\t\n");
    writeFile(path + ".tmp-k3j9", "P\t1");
    writeFile(path + ".tmp", "other");
    writeFile(Paths::support() + "history.tsv.tmp-1", "other");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                        QFile::encodeName(path + ".tmp-link").constData()),
              0);
    Files::removeTemporaries(path);
    // A link of such a name is no file the writer made: left, and never followed.
    EXPECT_EQ(QDir(Paths::support()).entryList({"*.tmp*"}, QDir::Files | QDir::System),
              (QStringList{"history.tsv.tmp-1", "progress.txt.tmp", "progress.txt.tmp-link"}));
    EXPECT_TRUE(QFileInfo(path + ".tmp-link").isSymLink());
    EXPECT_EQ(readFile(victim), "someone else's file\n");
    EXPECT_EQ(readFile(path), "P\t1\t2\t\n");
}

TEST_F(StoredFilesTest, ALockedRewriteClearsWhatAWriterKilledMidWriteLeft) {
    Paths::ensure();
    // Here the lock can be taken, so no other writer is at work and a half-written file must be a
    // leftover. This is the counterpart of the case above where the lock is out of reach.
    for (const QString& path : {Paths::state(), Paths::codes()})
        writeFile(path + ".tmp-killed", "half");
    EXPECT_TRUE(State::set("mode", "pro"));
    EXPECT_TRUE(ErrorLog::note("DV-301"));
    // An empty list covers both the old leftovers and the temporary files of the two rewrites
    // themselves.
    EXPECT_EQ(QDir(Paths::support()).entryList({"*.tmp-*"}, QDir::Files), QStringList());
    EXPECT_EQ(State::get("mode"), "pro");
}
